#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

namespace tolvane::escpos {

// The print job of a ticket image, the only bytes a receipt printer gets: centre, no Kanji,
// line spacing 0, the image as 24-dot double-density bit-image bands (ESC * 33) each followed by
// a line feed, default spacing, feed 2 lines and 5 more, full cut.
QByteArray ticketJob(const QImage &image);

// A printed dot: the pixel composited over white (paper) has a grey value
// 0.299 R + 0.587 G + 0.114 B below 128.
bool isDark(QRgb pixel);

} // namespace tolvane::escpos
