#include "app/core/apptranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>

namespace tolvane {

namespace {

Q_LOGGING_CATEGORY(lcTranslations, "tolvane.translations")

// The order in which the languages are listed by languageCodes().
const QStringList kTableOrder = {u"ar"_qs, u"es"_qs, u"en"_qs, u"fr"_qs, u"tr"_qs,
                                 u"ur"_qs, u"zh"_qs, u"hi"_qs, u"pt"_qs};

// Texts of Qt's own dialogs and buttons that the screens show, by Qt's context, and the key of
// the table that translates them. "All Files (*)" keeps its pattern after the words.
struct QtText
{
    const char *context;
    const char *source;
    const char *key;
    const char *suffix;
};
constexpr QtText kQtTexts[] = {
    {"FileDialog", "File name", "file_name", ""},
    {"FileDialog", "Filter", "filter", ""},
    {"QFileDialog", "All Files (*)", "all_files", " (*)"},
    {"QPlatformTheme", "OK", "ok", ""},
    {"QPlatformTheme", "Cancel", "cancel", ""},
    {"QPlatformTheme", "Save", "save", ""},
};

bool loadTable(const QString &path, QHash<QString, QString> &table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcTranslations) << "unreadable translation table" << path << error.errorString();
        return false;
    }
    const QJsonObject object = doc.object();
    table.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            qCWarning(lcTranslations) << "translation is not a text:" << path << it.key();
            continue;
        }
        table.insert(it.key(), it.value().toString());
    }
    return true;
}

} // namespace

AppTranslations::AppTranslations(QObject *parent)
    : QTranslator(parent)
{
    for (const QString &code : kTableOrder) {
        QHash<QString, QString> table;
        if (loadTable(u":/assets/translations/%1.json"_qs.arg(code), table)) {
            tables_.insert(code, std::move(table));
            codes_.append(code);
        }
    }
}

const QMap<QString, QHash<QString, QString>> &AppTranslations::translationKeys() const
{
    return tables_;
}

QStringList AppTranslations::languageCodes() const
{
    return codes_;
}

void AppTranslations::install()
{
    installed_ = true;
    loadQtTranslations();
}

void AppTranslations::setCurrentLanguage(const QString &code)
{
    current_ = code;
    if (installed_)
        loadQtTranslations();
}

void AppTranslations::loadQtTranslations()
{
    for (const auto &translator : qt_)
        QCoreApplication::removeTranslator(translator.get());
    qt_.clear();
    // A device language the table lacks shows English texts, and so English dialogs.
    const QString code = tables_.contains(current_) ? current_ : QStringLiteral("en");
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
        auto translator = std::make_unique<QTranslator>();
        // The locale's own fallbacks find pt_BR for "pt" and zh_CN for "zh".
        if (translator->load(QLocale(code), QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator.get()))
            qt_.push_back(std::move(translator));
    }
    // The last installed is asked first: the table stays before Qt's catalogues.
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

QStringList AppTranslations::qtCatalogues() const
{
    QStringList files;
    for (const auto &translator : qt_)
        files.append(translator->filePath());
    return files;
}

QString AppTranslations::currentLanguage() const
{
    return current_;
}

AppTranslations::Tables::const_iterator AppTranslations::currentTable() const
{
    // A device language the table lacks reads the English texts, never the keys; a key missing
    // from a language the table has still shows as itself.
    const auto table = tables_.constFind(current_);
    return table != tables_.constEnd() ? table : tables_.constFind(QStringLiteral("en"));
}

QString AppTranslations::lookup(const QString &key) const
{
    const auto table = currentTable();
    if (table != tables_.constEnd()) {
        const auto text = table->constFind(key);
        if (text != table->constEnd()) {
            return *text;
        }
    }
    return key;
}

QString translated(const QString &key)
{
    if (key.isEmpty())
        return key;
    const QByteArray id = key.toUtf8();
    return qtTrId(id.constData());
}

bool AppTranslations::isRightToLeft(const QString &code)
{
    // fa, he and ps have no table but still mirror the layout when they are the device's language.
    static const QStringList rightToLeft = {u"ar"_qs, u"ur"_qs, u"fa"_qs, u"he"_qs, u"ps"_qs};
    return rightToLeft.contains(code);
}

bool AppTranslations::isEmpty() const
{
    return false;
}

QString AppTranslations::translate(const char *context, const char *sourceText,
                                   const char *disambiguation, int n) const
{
    Q_UNUSED(disambiguation)
    Q_UNUSED(n)
    if (!sourceText)
        return {};
    const auto table = currentTable();
    if (table == tables_.constEnd()) {
        return {};
    }
    // Qt's own texts carry their class as context: the few the screens show come from the
    // table, the others from Qt's catalogues.
    if (context && *context) {
        for (const QtText &text : kQtTexts) {
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0) {
                const auto found = table->constFind(QString::fromLatin1(text.key));
                return found == table->constEnd() ? QString() : *found + QLatin1String(text.suffix);
            }
        }
        return {};
    }
    // A null result makes Qt show the id itself, which is the rule for a missing key.
    return table->value(QString::fromUtf8(sourceText));
}

} // namespace tolvane
