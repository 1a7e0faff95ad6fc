#include "pos/escpos.h"

namespace tolvane::escpos {

bool isDark(QRgb pixel)
{
    // In whole numbers, scaled by 1000 (the weights) and 255 (the alpha), so a grey of exactly
    // 128 is not taken for 127.99999.
    const qint64 alpha = qAlpha(pixel);
    const auto overWhite = [alpha](int channel) { return channel * alpha + 255 * (255 - alpha); };
    const qint64 grey = 299 * overWhite(qRed(pixel)) + 587 * overWhite(qGreen(pixel)) + 114 * overWhite(qBlue(pixel));
    return grey < qint64(128) * 1000 * 255;
}

QByteArray ticketJob(const QImage &source)
{
    // Straight (not premultiplied) colours, so the alpha composite above is the one applied.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int bands = height / 24 + 1;   // an image a multiple of 24 high ends with a blank band

    QByteArray job;
    job.reserve(8 + bands * (6 + 3 * width) + 13);
    job.append("\x1b\x61\x31", 3);   // ESC a 1: centre
    job.append("\x1c\x2e", 2);       // FS .: Kanji off
    job.append("\x1b\x33\x00", 3);   // ESC 3 0: line spacing 0

    for (int band = 0; band < bands; ++band) {
        job.append("\x1b\x2a\x21", 3);   // ESC * 33: 24-dot double density
        job.append(char(width & 0xff));
        job.append(char((width >> 8) & 0xff));
        const int top = band * 24;
        for (int x = 0; x < width; ++x) {
            for (int slice = 0; slice < 3; ++slice) {
                unsigned char byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int y = top + slice * 8 + bit;
                    if (y < height && isDark(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]))
                        byte |= 0x80 >> bit;
                }
                job.append(char(byte));
            }
        }
        job.append('\x0a');
    }

    job.append("\x1b\x32", 2);                  // ESC 2: default line spacing
    job.append("\x1b\x64\x02", 3);              // ESC d 2: feed 2 lines
    job.append("\x0a\x0a\x0a\x0a\x0a", 5);      // 5 more
    job.append("\x1d\x56\x30", 3);              // GS V 0: full cut
    return job;
}

} // namespace tolvane::escpos
