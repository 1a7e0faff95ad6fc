/*
 * Gives each call a connection of its own, local to the function, so nothing is kept between
 * calls.
 */
#include "tests/support/sqlitefile.h"

#include "database/sqlite.h"

namespace tolvane::test {

qint64 userVersion(const QString &path)
{
    sqlite::Connection c(path);
    auto st = c.prepare(QStringLiteral("PRAGMA user_version;"));
    // -1 means the statement gave no row; a new SQLite file reports 0.
    return st.step() ? st.integer(0) : -1;
}

void execSql(const QString &path, const QString &sql)
{
    sqlite::Connection c(path);
    c.execute(sql);
}

QStringList queryRows(const QString &path, const QString &sql)
{
    sqlite::Connection c(path);
    auto st = c.prepare(sql);
    QStringList rows;
    while (st.step()) {
        QStringList cols;
        // NULL is tested first, so it stays apart from empty text: (1, NULL, '') gives "1|NULL|".
        for (int i = 0; i < st.columnCount(); ++i)
            cols << (st.isNull(i) ? QStringLiteral("NULL") : st.text(i));
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace tolvane::test
