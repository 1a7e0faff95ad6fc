#include "app/core/apptranslations.h"

#include <QFile>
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

void AppTranslations::setCurrentLanguage(const QString &code)
{
    current_ = code;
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
    // Only id-based lookups (qtTrId / qsTrId come without a context) are ours: Qt's own texts,
    // which carry their class as context, stay English as the toolkit ships them.
    if ((context && *context) || !sourceText) {
        return {};
    }
    const auto table = currentTable();
    if (table == tables_.constEnd()) {
        return {};
    }
    // A null result makes Qt show the id itself, which is the rule for a missing key.
    return table->value(QString::fromUtf8(sourceText));
}

} // namespace tolvane
