#pragma once

#include "draw.h"

#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace tolvane::imagegen {

// One file the generator writes. draw() paints into a logical canvas of
// `logical` units, which main() scales to `size` pixels.
struct Picture {
    QString path; // relative to the assets folder
    QSize size{256, 256};
    QSizeF logical{256, 256};
    std::function<void(QPainter &)> draw;
};

using Pictures = std::vector<Picture>;

void addElectronics(Pictures &out);
void addClothing(Pictures &out);
void addGrocery(Pictures &out);
void addFurniture(Pictures &out);
void addToys(Pictures &out);
void addGeneral(Pictures &out);

// A store picture: the tinted tile, then the subject.
inline Picture tiled(const QString &file, const QColor &tint, std::function<void(QPainter &)> subject,
                     int side = 256)
{
    return Picture{QStringLiteral("images/db/") + file, QSize(side, side), QSizeF(256, 256),
                   [tint, subject](QPainter &p) {
                       tile(p, tint);
                       subject(p);
                   }};
}

} // namespace tolvane::imagegen

namespace tolvane::imagegen {
// Family of the bundled Roboto face, set by main() once the font is loaded.
void setLogoFontFamily(const QString &family);
}
