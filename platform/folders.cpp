/*
 * Answers folder paths from a redirected root when one is set, else from QStandardPaths. The root
 * is looked at on every call, so a redirect changes the next path asked for, not strings already
 * handed out.
 */
#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace tolvane::folders {

namespace {

QString &redirectedRoot()
{
    // Built on first use, so a path asked for during static initialisation still finds a
    // constructed root.
    static QString root;
    return root;
}

} // namespace

QString support()
{
    if (!redirectedRoot().isEmpty())
        return redirectedRoot() + QStringLiteral("/support");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString documents()
{
    if (!redirectedRoot().isEmpty())
        return redirectedRoot() + QStringLiteral("/Documents");
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString pictures()
{
    if (!redirectedRoot().isEmpty())
        return redirectedRoot() + QStringLiteral("/Pictures");
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString appDocuments(const QString &subFolder)
{
    // With root /tmp/t, "csv" gives /tmp/t/Documents/tolvane/csv.
    QString path = documents() + QStringLiteral("/tolvane");
    if (!subFolder.isEmpty())
        path += QLatin1Char('/') + subFolder;
    return path;
}

bool ensure(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

void redirect(const QString &root)
{
    redirectedRoot() = root;
}

} // namespace tolvane::folders
