#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tolvane {

// The translation table of the application: one key -> text map per language, loaded from
// :/assets/translations/<code>.json. Installed as a translator, so QML shows a text with
// qsTrId("key") and C++ with qtTrId("key"); a key the current language lacks shows as itself.
// There is deliberately no fallback language: a key missing from French stays the key, it is
// not taken from English.
//
// Installed with install(), it also brings Qt's own translations (qtbase, qtdeclarative) of the
// current language, for the texts of the toolkit's dialogs and buttons; the few of them that a
// screen shows and Qt has in no language or not in every one (the file dialog's "File name" and
// "Filter", its buttons, "All Files") are answered from the table, so they read as the rest of
// the application in all nine languages.
class AppTranslations : public QTranslator
{
    Q_OBJECT
public:
    explicit AppTranslations(QObject *parent = nullptr);

    // Language code -> (key -> text). Read-only once built.
    const QMap<QString, QHash<QString, QString>> &translationKeys() const;
    // The codes of the loaded tables, in the order ar es en fr tr ur zh hi pt.
    QStringList languageCodes() const;

    // Installs the table, asked before Qt's own translations, as the application's translator.
    void install();
    // "" means no language applied yet: every lookup then gives the key. Once installed, Qt's
    // translations follow the language.
    void setCurrentLanguage(const QString &code);
    // Qt's translation catalogues (qtbase, qtdeclarative) loaded for the current language; empty
    // for a language Qt ships none of (Hindi, Urdu) and before install().
    QStringList qtCatalogues() const;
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
    void loadQtTranslations();

    Tables tables_;
    QStringList codes_;
    QString current_;
    bool installed_ = false;
    std::vector<std::unique_ptr<QTranslator>> qt_;
};

// The one look-up of C++: `key` in the installed translation table (qsTrId's in QML); a key it
// lacks comes back unchanged.
QString translated(const QString &key);

} // namespace tolvane
