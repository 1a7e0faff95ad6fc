// The ESC/POS job of a ticket image, against bytes worked out by hand.
#include "pos/escpos.h"

#include <QtTest>

using namespace tolvane;

class TestEscPos : public QObject
{
    Q_OBJECT

private slots:
    void tinyImageByteForByte();
    // Qt Test runs a function once for each row that its _data function adds.
    void bandCount_data();
    void bandCount();
    void threshold_data();
    void threshold();
};

// Column 0 black, column 1 opaque green, column 2 black at rows 0, 23 and 24; the rest
// transparent. 25 rows make two bands, the second holding one row of the image.
void TestEscPos::tinyImageByteForByte()
{
    QImage image(3, 25, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 25; ++y) {
        image.setPixel(0, y, qRgba(0, 0, 0, 255));
        image.setPixel(1, y, qRgba(0, 255, 0, 255));
    }
    for (int y : {0, 23, 24})
        image.setPixel(2, y, qRgba(0, 0, 0, 255));

    // Each band starts with its width, low byte first, then takes three bytes per column with the
    // top row in the highest bit. Black rows 0 and 23 of column 2 therefore give 800001, and row
    // 24 opens the second band as 800000. Opaque green is too light for a dot, hence 000000.
    const QByteArray expected = QByteArray::fromHex(
        "1b6131" "1c2e" "1b3300"
        "1b2a210300" "ffffff" "000000" "800001" "0a"
        "1b2a210300" "800000" "000000" "800000" "0a"
        "1b32" "1b6402" "0a0a0a0a0a" "1d5630");
    QCOMPARE(escpos::ticketJob(image).toHex(' '), expected.toHex(' '));
}

void TestEscPos::bandCount_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("size");
    // 8 bytes before the bands, 13 after; a band is 5 + 3 × width + 1.
    QTest::newRow("ticket 639x1000") << 639 << 1000 << 42 << 80787;
    // The band count is height / 24 + 1 in whole numbers: 1000 rows give 41 + 1, and 960 rows give
    // 40 + 1, the last one blank.
    QTest::newRow("multiple of 24") << 639 << 960 << 41 << 8 + 41 * (6 + 3 * 639) + 13;
    QTest::newRow("one row") << 1 << 1 << 1 << 8 + 9 + 13;
}

void TestEscPos::bandCount()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bands);
    QFETCH(int, size);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QByteArray job = escpos::ticketJob(image);
    QCOMPARE(job.size(), size);

    // 639 is 0x027f, so its two width bytes are 7f 02.
    const QByteArray header = QByteArray("\x1b\x2a\x21", 3) + char(width & 0xff) + char(width >> 8);
    QCOMPARE(job.count(header), bands);
    const int bandSize = 6 + 3 * width;
    for (int band = 0; band < bands; ++band) {
        const QByteArray bytes = job.mid(8 + band * bandSize, bandSize);
        QVERIFY(bytes.startsWith(header));
        QCOMPARE(bytes.back(), '\x0a');
        const QByteArray data = bytes.mid(5, 3 * width);
        // The last band of 1000 rows holds 1000 - 41 * 24 = 16 of them, so a column there reads
        // 0xffff00.
        const int rows = std::min(24, height - band * 24);
        // A black image: the rows of the image are dots, the rows below it paper.
        for (int x = 0; x < width; ++x) {
            const quint32 column = (quint8(data[3 * x]) << 16) | (quint8(data[3 * x + 1]) << 8) | quint8(data[3 * x + 2]);
            const quint32 expected = rows <= 0 ? 0 : (0xffffffu << (24 - rows)) & 0xffffffu;
            QCOMPARE(column, expected);
        }
    }
    // With a height that divides by 24 the closing band lies wholly below the image and holds no
    // dot.
    if (height % 24 == 0)
        QVERIFY(job.mid(8 + (bands - 1) * bandSize + 5, 3 * width).count('\0') == 3 * width);
    QVERIFY(job.endsWith(QByteArray::fromHex("1b321b64020a0a0a0a0a1d5630")));
}

void TestEscPos::threshold_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<bool>("dark");
    QTest::newRow("black") << qRgba(0, 0, 0, 255) << true;
    QTest::newRow("white") << qRgba(255, 255, 255, 255) << false;
    // 0.299 R + 0.587 G + 0.114 B against 128.
    QTest::newRow("grey 127") << qRgba(127, 127, 127, 255) << true;
    // Exactly on the limit counts as paper, so a dot needs a brightness below 128.
    QTest::newRow("grey 128") << qRgba(128, 128, 128, 255) << false;
    QTest::newRow("red") << qRgba(255, 0, 0, 255) << true;          // 76.2
    QTest::newRow("green") << qRgba(0, 255, 0, 255) << false;       // 149.7
    QTest::newRow("dark green") << qRgba(0, 200, 0, 255) << true;   // 117.4
    QTest::newRow("blue") << qRgba(0, 0, 255, 255) << true;         // 29.1
    QTest::newRow("yellow") << qRgba(255, 255, 0, 255) << false;    // 225.9
    // Over white: transparent is paper, half-transparent black is grey 127.
    QTest::newRow("transparent black") << qRgba(0, 0, 0, 0) << false;
    // 255 - 128 leaves 127, just dark enough; a quarter black leaves 255 - 64 = 191.
    QTest::newRow("half black") << qRgba(0, 0, 0, 128) << true;
    QTest::newRow("quarter black") << qRgba(0, 0, 0, 64) << false;
}

void TestEscPos::threshold()
{
    QFETCH(QRgb, pixel);
    QFETCH(bool, dark);
    QCOMPARE(escpos::isDark(pixel), dark);
}

// Images are only filled and read here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEscPos)
#include "tst_escpos.moc"
