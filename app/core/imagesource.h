#pragma once

// What a screen shows for a picture path stored with a product or a category.

#include <QString>

namespace tolvane::images {

// The placeholder asset path stored for a row without a picture, and the older marker.
inline const QString placeholder = QStringLiteral("assets/images/no-photos.png");
inline const QString noImage = QStringLiteral("noimage");

// The placeholder for the empty text, the marker, an asset path or a relative path, else the
// file's URL.
QString displaySource(const QString &stored);

} // namespace tolvane::images
