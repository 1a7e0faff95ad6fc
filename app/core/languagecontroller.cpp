#include "app/core/languagecontroller.h"

#include "app/core/apptranslations.h"

#include "app/core/router.h"
#include "app/core/session.h"
#include "app/core/settingskeys.h"
#include "database/settings.h"
#include "app/core/themecontroller.h"

#include <QDebug>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>

namespace tolvane {

namespace {

struct Language
{
    const char *code;
    const char *name;
};

// Names stand as written, in every language.
constexpr Language choosable[] = {
    {"en", "English"},
    {"fr", "Français"},
    {"es", "Español"},
    {"ar", "العربية"},
    {"tr", "Türkçe"},
    {"ur", "اردو"},
    {"zh", "中文"},
    {"hi", "हिन्दी"},
    {"pt", "Português"},
};

} // namespace

LanguageController::LanguageController(Settings *settings, ThemeController &theme, Router &router, QObject *parent)
    : QObject(parent)
    , storage_(settings)
    , theme_(&theme)
    , router_(router)
    , systemLanguage_([] { return QLocale::system().name(); })
    , readToken_([] { return readSessionToken(); })
{
}

void LanguageController::setSystemLanguage(std::function<QString()> systemLanguage)
{
    systemLanguage_ = std::move(systemLanguage);
}

void LanguageController::setTokenReader(std::function<std::optional<QString>()> readToken)
{
    readToken_ = std::move(readToken);
}

QString LanguageController::languageOfLocale(const QString &localeName)
{
    // "fr_FR.UTF-8@euro" and "fr-FR" name French; the portable locales "C" and "POSIX" name no
    // language at all, and a device that names none reads English.
    QString language = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language = language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed().toLower();
    if (language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix"))
        return QStringLiteral("en");
    return language;
}

QString LanguageController::textLanguage(const QString &code)
{
    return isKnownCode(code) ? code : QStringLiteral("en");
}

bool LanguageController::isKnownCode(const QString &code)
{
    for (const Language &language : choosable) {
        if (code == QLatin1String(language.code))
            return true;
    }
    return false;
}

bool LanguageController::isRightToLeft() const
{
    return AppTranslations::isRightToLeft(locale_);
}

QVariantList LanguageController::languages() const
{
    QVariantList list;
    for (const Language &language : choosable) {
        // The picker draws each name with the faces of its own language, whatever the current
        // one is, at the size of its tiles.
        QFont face = QGuiApplication::font();
        face.setFamilies(fontFamiliesFor(QString::fromLatin1(language.code)));
        face.setPixelSize(16);
        list.append(QVariantMap{{"code", QString::fromUtf8(language.code)},
                                {"name", QString::fromUtf8(language.name)},
                                {"font", face}});
    }
    return list;
}

QStringList LanguageController::fontFamiliesFor(const QString &code)
{
    if (code == QLatin1String("ur"))
        // Naskh before Nastaliq: its lines are about as tall as Cairo's, which the pages are
        // laid out for.
        return {QStringLiteral("Roboto"), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Nastaliq Urdu"),
                QStringLiteral("Cairo")};
    if (code == QLatin1String("hi"))
        // Devanagari first: behind Roboto, the words are shaped without that script's tables
        // (Qt warns "OpenType support missing"); neither Roboto nor Cairo has them.
        return {QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Roboto"), QStringLiteral("Cairo")};
    return {QStringLiteral("Roboto"), QStringLiteral("Cairo")};
}

QFont LanguageController::font() const
{
    QFont font = QGuiApplication::font();
    font.setFamilies(fontFamilies());
    return font;
}

void LanguageController::loadLanguage()
{
    std::optional<QString> stored;
    if (storage_)
        stored = storage_->readValue(keys::lang);
    // A stored code outside the list is left as it is and the device's language used.
    const QString code = stored && isKnownCode(*stored) ? *stored : languageOfLocale(systemLanguage_());
    apply(code);
}

void LanguageController::changeLanguage(const QString &code)
{
    try {
        if (!storage_)
            throw std::runtime_error("StorageService is not registered");
        storage_->writeValue(keys::lang, code);
        apply(code);
        // Only a session that is really open goes to the settings; otherwise the start page
        // decides again, so a language picked on the login page never skips the sign-in.
        const bool toSettings = isSessionOpen(*storage_, readToken_, QDateTime::currentDateTime())
                                && router_.currentRoute() != QStringLiteral("/login");
        router_.clearAndOpen(toSettings ? QStringLiteral("/settings") : QStringLiteral("/"));
    } catch (const std::exception &error) {
        router_.clearAndOpen(QStringLiteral("/"));
        qDebug().noquote() << "Error al cambiar el idioma: " + QString::fromUtf8(error.what());
    }
}

void LanguageController::chooseLanguage(const QString &code)
{
    QMetaObject::invokeMethod(this, [this, code] { changeLanguage(code); }, Qt::QueuedConnection);
}

void LanguageController::apply(const QString &code)
{
    if (code != locale_) {
        locale_ = code;
        emit localeChanged();
    }
    emit languageApplied(code);
}

} // namespace tolvane
