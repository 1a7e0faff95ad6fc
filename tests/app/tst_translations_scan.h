#pragma once

// The translation keys the application's sources look up, read from the sources themselves: a
// string literal handed to a lookup (qsTrId, qtTrId, translated, the notifier's and the
// controllers' snackbar helpers), a literal bound to a QML property named "...Key" or "key", and
// the title of a table column marked as translated ({"title", true, ...}). Keys that reach a
// lookup through a variable are not seen here; the test lists them.

#include <QList>
#include <QString>

#include <optional>

namespace tolvane::test {

enum class SourceKind { cpp, qml };

// The source with its comments blanked out, strings and raw strings kept as they are.
QString withoutComments(const QString &source, SourceKind kind);

// The top-level arguments of the call whose "(" is at `openParen`, as written.
QStringList callArguments(const QString &code, qsizetype openParen);

// The text of an argument that is nothing but a string literal ("a", "a" "b", u"a"_qs,
// QStringLiteral("a"), QLatin1String("a"), QString::fromLatin1("a"), QString::fromUtf8("a")).
std::optional<QString> literalText(const QString &argument);

// The keys one source file looks up with a literal, in the order met.
QStringList keysInSource(const QString &source, SourceKind kind);

struct KeyUse
{
    QString key;
    QString file;   // relative to the source root
};

// Every key looked up with a literal by the C++ and QML files of the application under `root`
// (tests, tools, benchmarks and build folders left out).
QList<KeyUse> lookedUpKeys(const QString &root);

} // namespace tolvane::test
