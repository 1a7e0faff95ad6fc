// The main window fits the screen it opens on: the size it asks for where there is room, else
// the free area of the screen, and always inside that area.
#include "app/shell/windowplacement.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "pos/posfeature.h"
#include "tests/support/memorysettings.h"
#include "tests/support/pagetest.h"

#include <QScreen>
#include <QtTest>

using namespace tolvane;
using test::PageTest;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(PageTest::Fonts::added); }

    void geometry_data();
    void geometry();
    void minimumSize_data();
    void minimumSize();
    void rootViewFitsTheScreen();
};

void TestWindowPlacement::geometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    // The window asks for 1280 × 800.
    QTest::newRow("full HD: asked size, centred") << QRect(0, 0, 1920, 1080) << QRect(320, 140, 1280, 800);
    QTest::newRow("exactly the asked size") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
    QTest::newRow("800 x 600: the whole screen") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("laptop above its task bar: lower, centred across")
        << QRect(0, 0, 1366, 728) << QRect(43, 0, 1280, 728);
    QTest::newRow("panel at the top") << QRect(0, 32, 1280, 768) << QRect(0, 32, 1280, 768);
    QTest::newRow("second screen to the right") << QRect(1920, 0, 1024, 768) << QRect(1920, 0, 1024, 768);
    QTest::newRow("screen left of the primary") << QRect(-1440, 100, 1440, 900) << QRect(-1360, 150, 1280, 800);
    QTest::newRow("narrow and tall") << QRect(0, 0, 768, 1024) << QRect(0, 112, 768, 800);
}

void TestWindowPlacement::geometry()
{
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect fitted = fittedWindowGeometry(available, QSize(1280, 800));
    QCOMPARE(fitted, placed);
    QVERIFY(available.contains(fitted));
}

void TestWindowPlacement::minimumSize_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("minimum");
    // The window asks for at least 800 × 560.
    QTest::newRow("room for it") << QRect(0, 0, 1920, 1080) << QSize(800, 560);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QSize(800, 560);
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QSize(640, 480);
    QTest::newRow("wide but low") << QRect(0, 0, 1024, 500) << QSize(800, 500);
}

void TestWindowPlacement::minimumSize()
{
    QFETCH(QRect, available);
    QFETCH(QSize, minimum);
    QCOMPARE(fittedMinimumSize(available, QSize(800, 560)), minimum);
}

// The application's own root view on this platform's screen (800 × 800 offscreen, 800 × 600
// in the xvfb run): the window and the point of sale's drawer button lie on it.
void TestWindowPlacement::rootViewFitsTheScreen()
{
    registry().clear();
    PageTest page;
    auto &settings = page.provide<Settings>(std::make_unique<test::MemorySettings>());
    settings.values = {{"email", "owner@shop.test"}, {"name", "Owner"}, {"password", QString(64, 'a')},
                       {"lang", "en"}, {"role_id", "1"}};
    page.provide<AppDatabase>(
        std::make_unique<AppDatabase>(openFileConnection(PageTest::ownerDatabase(page.file("t.db")))));
    tolvane::buildAppRoot(registry(), page.engine());
    registerFeatures(registry(), {registerPosFeature});
    page.engine().load(QUrl("qrc:/Tolvane/App/AppRoot.qml"));
    QQuickWindow *window = page.adoptWindow();
    QVERIFY(window);

    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.width() < 1280 || available.height() < 800, "the screen has room for the asked size");
    // The frame, where the platform draws one, fits too.
    QCOMPARE(window->size(), QSize(1280, 800).boundedTo((available - window->frameMargins()).size()));
    QVERIFY(available.contains(window->frameGeometry()));
    QVERIFY(window->minimumWidth() <= available.width() && window->minimumHeight() <= available.height());

    // The start sequence lands on the sign-up route (no account on this device); then home.
    Router &router = page.router();
    QTRY_COMPARE(router.currentRoute(), QString("/signin"));
    router.clearAndOpen("/pos");
    QQuickItem *pos = page.currentPage("posPage");
    QVERIFY(pos);
    QTRY_COMPARE(pos->width(), qreal(window->width()));
    auto *menu = qobject_cast<QQuickItem *>(page.item("menuButton"));
    QVERIFY(menu && menu->isVisible());
    const QRectF onScreen(window->mapToGlobal(menu->mapToScene(QPointF(0, 0)).toPoint()),
                          QSizeF(menu->width(), menu->height()));
    QVERIFY2(QRectF(available).contains(onScreen), "the drawer button is off the screen");
    page.screenshot("root_on_small_screen");
    // And the whole screen, to see where the window lies on it.
    if (const QString dir = PageTest::screenshotDir(); !dir.isEmpty())
        QVERIFY(window->screen()->grabWindow(0).save(dir + "/root_on_small_screen_whole.png"));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
