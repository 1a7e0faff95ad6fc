#pragma once

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

class Router;
class Settings;
class ThemeController;

// The nine choosable languages and the current language.
//
// The language is applied to the running application through `languageApplied`, which the root
// view turns into the translation table's current language, the layout direction and a
// retranslation of every binding.
class LanguageController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(bool rightToLeft READ isRightToLeft NOTIFY localeChanged)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies NOTIFY localeChanged)
    Q_PROPERTY(QFont font READ font NOTIFY localeChanged)

public:
    // `settings` is null only when start-up failed: the error screen still shows, in the
    // device's language.
    LanguageController(Settings *settings, ThemeController &theme, Router &router, QObject *parent = nullptr);

    // Registry init step.
    void onInit() { loadLanguage(); }
    void loadLanguage();
    Q_INVOKABLE void changeLanguage(const QString &code);
    // changeLanguage once control is back in the event loop: the change replaces the page
    // whose dialog asked for it.
    Q_INVOKABLE void chooseLanguage(const QString &code);

    // The language code, no country; empty until loadLanguage has run.
    QString locale() const { return locale_; }
    bool isRightToLeft() const;

    QVariantList languages() const;

    // The language the texts of `code` are shown in: `code` when it is one of the nine, else
    // English, as the translation table answers for a language it lacks.
    static QString textLanguage(const QString &code);

    // The font families the interface is drawn with in `code`, in order of preference: Latin
    // from Roboto, Arabic from Cairo; Urdu from a face that joins its own letters (Cairo lacks
    // the joined forms of U+06C1; Debian's fonts-noto-core has them).
    static QStringList fontFamiliesFor(const QString &code);
    QStringList fontFamilies() const { return fontFamiliesFor(locale_); }
    // The application's font with those families (the root window's font).
    QFont font() const;

    ThemeController *themeController() const { return theme_; }

    // The language code of an operating system's locale name ("en_US", "ar_SA.UTF-8", "C"):
    // English for the locales that name no language. The device's language is this of the
    // system locale.
    static QString languageOfLocale(const QString &localeName);

    // Seams for tests: the operating system's locale name (a bare language code will do) and
    // the session token's store.
    void setSystemLanguage(std::function<QString()> systemLanguage);
    void setTokenReader(std::function<std::optional<QString>()> readToken);

signals:
    void localeChanged();
    void languageApplied(const QString &code);

private:
    void apply(const QString &code);
    static bool isKnownCode(const QString &code);

    QString locale_;
    Settings *storage_;
    ThemeController *theme_;
    Router &router_;
    std::function<QString()> systemLanguage_;
    std::function<std::optional<QString>()> readToken_;
};

} // namespace tolvane
