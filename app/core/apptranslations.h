#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace tolvane {

// The translation table of the application: one key -> text map per language, loaded from
// :/assets/translations/<code>.json. Installed as a translator, so QML shows a text with
// qsTrId("key") and C++ with qtTrId("key"); a key the current language lacks shows as itself.
// There is deliberately no fallback language: a key missing from French stays the key, it is
// not taken from English.
class AppTranslations : public QTranslator
{
    Q_OBJECT
public:
    explicit AppTranslations(QObject *parent = nullptr);

    // Language code -> (key -> text). Read-only once built.
    const QMap<QString, QHash<QString, QString>> &translationKeys() const;
    // The codes of the loaded tables, in the order ar es en fr tr ur zh hi pt.
    QStringList languageCodes() const;

    // "" means no language applied yet: every lookup then gives the key.
    void setCurrentLanguage(const QString &code);
    QString currentLanguage() const;

    QString lookup(const QString &key) const;

    static bool isRightToLeft(const QString &code);

    // QCoreApplication refuses to install an empty translator.
    bool isEmpty() const override;
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;

private:
    using Tables = QMap<QString, QHash<QString, QString>>;
    Tables::const_iterator currentTable() const;
    Tables tables_;
    QStringList codes_;
    QString current_;
};

// The one look-up of C++: `key` in the installed translation table (qsTrId's in QML); a key it
// lacks comes back unchanged.
QString translated(const QString &key);

} // namespace tolvane
