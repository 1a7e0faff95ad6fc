#pragma once

#include <QString>

namespace tolvane::folders {

// The folders the application keeps its files in. Every path of ours starts here, so a test
// redirects all of them at once and nothing else asks the system where its folders are.

// The application support folder: the database file, its backups, the settings box, logos.
QString support();
// The user's Documents folder.
QString documents();
// The user's Pictures folder.
QString pictures();
// The application's folder in Documents ("<Documents>/tolvane"), or a sub-folder of it
// ("tickets", "csv", "products_images", …). Nothing is created.
QString appDocuments(const QString &subFolder = {});
// Creates `path` with its missing parents; true when it exists afterwards.
bool ensure(const QString &path);

// Tests: support becomes <root>/support, Documents <root>/Documents and Pictures <root>/Pictures. An empty root goes back
// to the system's folders.
void redirect(const QString &root);

} // namespace tolvane::folders
