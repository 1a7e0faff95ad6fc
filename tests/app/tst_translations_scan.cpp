#include "tests/app/tst_translations_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace tolvane::test {

namespace {

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The end (one past the closing quote) of the quoted text that opens at `at`, or -1.
qsizetype quotedEnd(const QString &code, qsizetype at)
{
    const QChar quote = code.at(at);
    for (qsizetype i = at + 1; i < code.size(); ++i) {
        if (code.at(i) == u'\\')
            ++i;
        else if (code.at(i) == quote)
            return i + 1;
        else if (code.at(i) == u'\n' && quote != u'`')
            return -1;
    }
    return -1;
}

// The end of the C++ raw string R"delim( ... )delim" whose R is at `at`, or -1 when there is
// none there.
qsizetype rawStringEnd(const QString &code, qsizetype at)
{
    if (code.at(at) != u'R' || at + 1 >= code.size() || code.at(at + 1) != u'"')
        return -1;
    // uR, u8R, LR and UR are raw too; any other letter before R makes it a name.
    qsizetype start = at;
    while (start > 0 && isIdentifierChar(code.at(start - 1)))
        --start;
    const QString prefix = code.mid(start, at - start);
    if (!prefix.isEmpty() && prefix != u"u" && prefix != u"u8" && prefix != u"L" && prefix != u"U")
        return -1;
    const qsizetype open = code.indexOf(u'(', at + 2);
    if (open < 0)
        return -1;
    const QString closing = u')' + code.mid(at + 2, open - at - 2) + u'"';
    const qsizetype close = code.indexOf(closing, open + 1);
    return close < 0 ? -1 : close + closing.size();
}

// Where the string, character or raw literal that starts at `at` ends; -1 when none starts there.
qsizetype literalEnd(const QString &code, qsizetype at, SourceKind kind)
{
    const QChar c = code.at(at);
    if (kind == SourceKind::cpp && c == u'R')
        return rawStringEnd(code, at);
    if (c == u'"')
        return quotedEnd(code, at);
    if (c == u'\'') {
        // A digit separator (1'000) is no character literal.
        if (kind == SourceKind::cpp && at > 0 && code.at(at - 1).isDigit())
            return -1;
        return quotedEnd(code, at);
    }
    if (c == u'`' && kind == SourceKind::qml)
        return quotedEnd(code, at);
    return -1;
}

const QString &stringPattern()
{
    static const QString pattern = uR"("(?:[^"\\\n]|\\.)*")"_qs;
    return pattern;
}

QString unescaped(const QString &body)
{
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != u'\\' || i + 1 == body.size()) {
            text += c;
            continue;
        }
        const QChar next = body.at(++i);
        if (next == u'n')
            text += u'\n';
        else if (next == u't')
            text += u'\t';
        else
            text += next;
    }
    return text;
}

// The joined bodies of the adjacent literals "a" "b".
QString joinedLiterals(const QString &literals)
{
    static const QRegularExpression one(stringPattern());
    QString text;
    for (auto it = one.globalMatch(literals); it.hasNext();) {
        const QString quoted = it.next().captured();
        text += unescaped(quoted.mid(1, quoted.size() - 2));
    }
    return text;
}

void addKey(QStringList &keys, const std::optional<QString> &key)
{
    if (key && !key->isEmpty())
        keys << *key;
}

} // namespace

QString withoutComments(const QString &source, SourceKind kind)
{
    QString out = source;
    qsizetype i = 0;
    while (i < out.size()) {
        const qsizetype end = literalEnd(out, i, kind);
        if (end > 0) {
            i = end;
            continue;
        }
        if (out.at(i) == u'/' && i + 1 < out.size() && (out.at(i + 1) == u'/' || out.at(i + 1) == u'*')) {
            const bool line = out.at(i + 1) == u'/';
            qsizetype stop = line ? out.indexOf(u'\n', i) : out.indexOf(u"*/", i + 2);
            stop = stop < 0 ? out.size() : (line ? stop : stop + 2);
            for (qsizetype j = i; j < stop; ++j) {
                if (out.at(j) != u'\n')
                    out[j] = u' ';
            }
            i = stop;
            continue;
        }
        ++i;
    }
    return out;
}

QStringList callArguments(const QString &code, qsizetype openParen)
{
    QStringList arguments;
    int depth = 0;
    qsizetype start = openParen + 1;
    for (qsizetype i = openParen; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype end = quotedEnd(code, i);
            if (end < 0)
                return {};
            i = end - 1;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--depth == 0) {
                const QString last = code.mid(start, i - start);
                if (!arguments.isEmpty() || !last.trimmed().isEmpty())
                    arguments << last;
                return arguments;
            }
        } else if (c == u',' && depth == 1) {
            arguments << code.mid(start, i - start);
            start = i + 1;
        }
    }
    return {};
}

std::optional<QString> literalText(const QString &argument)
{
    const QString strings = u"((?:%1\\s*)+)"_qs.arg(stringPattern());
    const QString single = u"(%1)"_qs.arg(stringPattern());
    static const QRegularExpression form(
        u"^\\s*(?:"_qs + strings                                                   // "a" "b"
        + u"|QStringLiteral\\(\\s*"_qs + strings + u"\\)"_qs                       // QStringLiteral("a")
        + u"|u"_qs + single + u"_(?:qs|s)"_qs                                      // u"a"_qs
        + u"|(?:QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8)\\(\\s*"_qs
        + single + u"\\s*\\)"_qs
        + u"|'((?:[^'\\\\\\n]|\\\\.)*)'"_qs                                         // 'a' in QML
        + u")\\s*$"_qs);
    const QRegularExpressionMatch match = form.match(argument);
    if (!match.hasMatch())
        return std::nullopt;
    for (int group = 1; group <= 4; ++group) {
        if (match.capturedStart(group) >= 0)
            return joinedLiterals(match.captured(group));
    }
    return unescaped(match.captured(5));
}

QStringList keysInSource(const QString &source, SourceKind kind)
{
    const QString code = withoutComments(source, kind);
    QStringList keys;

    // Lookups and the calls that look their texts up. A receiver is required where the name
    // alone would be any class's (show, error, ...).
    static const QRegularExpression call(
        uR"((?:\b(notifier_?|feedback_?|Notifier)\s*(?:\.|->)\s*)?\b(qsTrId|qtTrId|translated|tr|show|error|success|info|snackbar|dialog|showKey|showFixed|showError)\s*\()"_qs);
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool onNotifier = match.capturedStart(1) >= 0;
        const QString name = match.captured(2);
        // A member access (x.tr(, x.show() of something else than the notifier.
        const qsizetype before = match.capturedStart(2) - 1;
        const bool member = before >= 0 && (code.at(before) == u'.' || code.at(before) == u'>');
        const QStringList args = callArguments(code, match.capturedEnd() - 1);
        const auto arg = [&](int i) { return i < args.size() ? literalText(args.at(i)) : std::nullopt; };
        if (name == u"qsTrId" || name == u"qtTrId" || name == u"translated" || (name == u"tr" && !member)) {
            addKey(keys, arg(0));
        } else if (name == u"show" && onNotifier) {
            addKey(keys, arg(0));
            addKey(keys, arg(1));
        } else if ((name == u"error" || name == u"success" || name == u"info") && onNotifier) {
            keys << (name == u"error" ? u"Error"_qs : name == u"success" ? u"Success"_qs : u"Info"_qs);
            addKey(keys, arg(0));
        } else if ((name == u"snackbar" || name == u"dialog") && (onNotifier || (!member && args.size() == 2))) {
            // The title is always looked up; the message when the call says so, or through a
            // controller's two-argument helper, which looks both up.
            addKey(keys, arg(0));
            bool lookedUp = args.size() == 2;
            for (qsizetype i = 2; i < args.size(); ++i)
                lookedUp = lookedUp || args.at(i).contains(u"LookedUp"_qs);
            if (lookedUp)
                addKey(keys, arg(1));
        } else if (name == u"showKey" && !member) {
            addKey(keys, arg(0));
            addKey(keys, arg(1));
        } else if (name == u"showFixed" && !member) {
            addKey(keys, arg(0));
        } else if (name == u"showError" && !member) {
            keys << u"Error"_qs;
            if (args.size() > 1 && args.at(1).trimmed() == u"true")
                addKey(keys, arg(0));
        }
    }

    if (kind == SourceKind::qml) {
        // titleKey: "settings", labelKey: "email", { key: "edit_price_in_pos", ... }
        static const QRegularExpression property(
            uR"((?<![\w.])(?:\w*Key|key)\s*:\s*("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'))"_qs);
        for (auto it = property.globalMatch(code); it.hasNext();)
            addKey(keys, literalText(it.next().captured(1)));
    } else {
        // The title of a column marked as translated: {"date", true, "date", 1}
        static const QRegularExpression column(uR"(\{\s*("(?:[^"\\\n]|\\.)*")\s*,\s*true\s*,)"_qs);
        for (auto it = column.globalMatch(code); it.hasNext();)
            addKey(keys, literalText(it.next().captured(1)));
    }
    return keys;
}

QList<KeyUse> lookedUpKeys(const QString &root)
{
    static const QSet<QString> skipped = {u"tests"_qs, u"tools"_qs, u"bench"_qs, u"assets"_qs, u"scripts"_qs,
                                          u"build"_qs};
    QList<KeyUse> uses;
    const QDir top(root);
    for (const QString &folder : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (skipped.contains(folder) || folder.startsWith(u'.') || folder.startsWith(u"build")
            || QFile::exists(top.filePath(folder + u"/CMakeCache.txt"_qs)))
            continue;
        QDirIterator files(top.filePath(folder), {u"*.cpp"_qs, u"*.h"_qs, u"*.qml"_qs}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const SourceKind kind = path.endsWith(u".qml") ? SourceKind::qml : SourceKind::cpp;
            const QString relative = top.relativeFilePath(path);
            for (const QString &key : keysInSource(QString::fromUtf8(file.readAll()), kind))
                uses.append({key, relative});
        }
    }
    return uses;
}

} // namespace tolvane::test
