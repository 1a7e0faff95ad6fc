#pragma once

// Pictures of products and categories: copying a chosen file into the application's folders and
// deleting one that nothing names any more.

#include "app/core/imagesource.h"

#include <QString>

#include <optional>

namespace tolvane {

class AppDatabase;

namespace images {

// The extensions the pickers offer.
QStringList pickerExtensions();

// Folders the copies go to.
QString productImagesFolder();   // <Documents>/tolvane/products_images
QString supportFolder();         // <support>

// Copies `source` into `folder` (created when missing) under its own file name and answers the
// copy's path. A different file already holding that name keeps it: the copy takes the first
// free "name-N.ext". The same file picked again answers the copy made before. Nothing on
// failure.
std::optional<QString> copyInto(const QString &source, const QString &folder);

// Deletes the picture a removed row named, when it is ours to delete: a regular file (not a
// link) that no other product (`exceptProductId`) or category (`exceptCategoryId`) names, lying
// in products_images or one of its subfolders, directly in the demo images folder or, with a
// picture's extension, directly in the support folder, once every link and ".." of its path is
// resolved. Never an asset path, the marker, a folder, the database or anything else.
// Answers whether a file was deleted.
bool deleteIfUnshared(AppDatabase &db, const QString &path, qint64 exceptProductId = -1,
                      qint64 exceptCategoryId = -1);

} // namespace images
} // namespace tolvane
