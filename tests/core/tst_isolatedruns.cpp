// Texts made of a label and isolated runs, laid out as the screens lay out a line of text (its
// direction from its first letter outside the runs), read back by where their glyphs stand.
#include "app/core/fonts.h"
#include "app/core/moneytext.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>

using namespace tolvane;

namespace {

// Left and right edge of the glyphs of `part` in a one-line layout of `text`.
QPair<double, double> span(const QTextLayout &layout, const QString &text, const QString &part)
{
    const qsizetype from = text.indexOf(part);
    double left = 1e9;
    double right = -1e9;
    for (const QGlyphRun &run : layout.glyphRuns(int(from), int(part.size()))) {
        const QRectF box = run.boundingRect();
        if (box.isEmpty())
            continue;
        left = std::min(left, box.left());
        right = std::max(right, box.right());
    }
    return {left, right};
}

} // namespace

class TestIsolatedRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { loadBuiltInFonts(); }
    void previewLine_data();
    void previewLine();
};

// The CSV guide's sample line: a product name, " - Price: " and the price. An Arabic or Urdu
// name, one that starts with a number too, stays before its price and keeps its own order.
void TestIsolatedRuns::previewLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("nameLeftToRight");   // the name's words as they stand
    QTest::newRow("arabic with a number") << QString::fromUtf8("قهوة 500") << QStringList{"500", QString::fromUtf8("قهوة")};
    QTest::newRow("arabic starting with a number")
        << QString::fromUtf8("500 غرام") << QStringList{QString::fromUtf8("غرام"), "500"};
    QTest::newRow("urdu") << QString::fromUtf8("چائے 2") << QStringList{"2", QString::fromUtf8("چائے")};
    QTest::newRow("latin") << "Green Tea 2" << QStringList{"Green", "Tea", "2"};
}

void TestIsolatedRuns::previewLine()
{
    QFETCH(QString, name);
    QFETCH(QStringList, nameLeftToRight);
    const QString text = isolated(name) + QStringLiteral(" - Price: ") + isolated("12.5");
    QFont font(QStringLiteral("Cairo"));
    font.setPixelSize(20);
    QTextLayout layout(text, font);   // the direction follows the text, as in a Text item
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    const auto price = span(layout, text, "Price");
    const auto number = span(layout, text, "12.5");
    QStringList order = nameLeftToRight;
    double edge = -1e9;
    for (const QString &word : order) {
        const auto s = span(layout, text, word);
        QVERIFY2(s.first >= edge - 0.5, qPrintable(word + " stands out of order"));
        edge = s.second;
    }
    QVERIFY2(edge <= price.first + 0.5, "the name is not before the price");
    QVERIFY(price.second <= number.first + 0.5);
}

QTEST_MAIN(TestIsolatedRuns)
#include "tst_isolatedruns.moc"
