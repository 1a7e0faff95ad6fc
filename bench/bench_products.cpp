// The products table page in a real window on the generated shop's 50,000 products: opening it
// until the first frame that shows its first page, and a keystroke in its search field until the
// frame that shows the filtered page. Drawn by the software backend on the offscreen platform;
// a frame counts once the window reports it swapped.

#include "app/core/fonts.h"
#include "app/core/feature.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/shell/startup.h"
#include "bench/screenapp.h"
#include "bench/shop.h"
#include "bench/support.h"
#include "catalogue/catalogueregistration.h"
#include "catalogue/productscontroller.h"
#include "database/connection.h"
#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "platform/share.h"
#include "platform/urlopener.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdio>

using namespace tolvane;
using namespace tolvane::bench;

namespace {

const char *harness = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App
import Tolvane.Core
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    Material.primary: "#134E34"
    Material.accent: "#134E34"
    RouterStack { anchors.fill: parent }
}
)";

// The page asks for no dialog, share or browser here; they answer "cancelled".
class NoDialogs : public FileDialogs
{
public:
    void pickFileToOpen(const QString &, const QStringList &, Done done) override { done(std::nullopt); }
    void pickFileToSave(const QString &, const QString &, Done done) override { done(std::nullopt); }
};
class NoShare : public Share
{
public:
    void shareFile(const QString &, const QString &, Done done) override { done(Outcome::Failed, QString()); }
};
class NoBrowser : public UrlOpener
{
public:
    bool openUrl(const QUrl &) override { return false; }
};

QQuickWindow *window = nullptr;
quint64 frames = 0;
double slowestOpen = 0;
double slowestKeystroke = 0;
// Of each measure, the part before the event loop runs again: the page built and loaded, the
// search applied to the rows. The rest is layout and drawing.
double openWork = 0;
double keystrokeWork = 0;
int opens = 0;
int keystrokes = 0;

QObject *find(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (QObject *found = root->findChild<QObject *>(name))
        return found;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (QObject *found = find(child, name))
                return found;
        }
    }
    return nullptr;
}

QObject *item(const QString &name) { return find(window->contentItem(), name); }

// The rows the products table draws (its ListTable's table view).
int shownRows()
{
    QObject *table = item(QStringLiteral("productsTable"));
    QObject *view = table ? table->property("tableView").value<QObject *>() : nullptr;
    return view ? view->property("rows").toInt() : -1;
}

// The first frame swapped, from its making on, at which `shows` holds: made before the action
// it measures, since an action can draw its frame before it returns (a key sent to the window
// has its events handled, and a frame drawn, before keyClick returns).
class FrameWatch
{
public:
    FrameWatch(const QElapsedTimer &timer, std::function<bool()> shows)
        : shows_(std::move(shows))
    {
        connection_ = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this, &timer] {
            if (at_ < 0 && shows_())
                at_ = msSince(timer);
        }, Qt::DirectConnection);
    }
    ~FrameWatch() { QObject::disconnect(connection_); }
    // The milliseconds of the timer at that frame; negative when it never came.
    double wait()
    {
        spinUntil([this] { return at_ >= 0; }, 30'000);
        return at_;
    }

private:
    std::function<bool()> shows_;
    QMetaObject::Connection connection_;
    double at_ = -1;
};

void BM_OpenTable(benchmark::State &state)
{
    Router &router = registry().find<Router>();
    for (auto _ : state) {
        // Another page of the catalogue, so that each opening builds the table anew.
        router.clearAndOpen(QStringLiteral("/catview"));
        spinUntil([] { return item(QStringLiteral("productsTablePage")) == nullptr; });
        QTest::qWait(50);
        QElapsedTimer timer;
        timer.start();
        FrameWatch shown(timer, [] { return shownRows() == 10; });
        router.clearAndOpen(QStringLiteral("/itemviewtable"));
        openWork += msSince(timer);
        ++opens;
        const double ms = shown.wait();
        if (ms < 0) {
            state.SkipWithError("the table showed no first page");
            break;
        }
        state.SetIterationTime(ms / 1e3);
        slowestOpen = std::max(slowestOpen, ms);
    }
}

// Types a search one key at a time into the field, then clears it (one keystroke each).
void BM_SearchKeystroke(benchmark::State &state)
{
    Router &router = registry().find<Router>();
    router.clearAndOpen(QStringLiteral("/catview"));
    spinUntil([] { return item(QStringLiteral("productsTablePage")) == nullptr; });
    router.clearAndOpen(QStringLiteral("/itemviewtable"));
    spinUntil([] { return shownRows() == 10; });
    QObject *search = item(QStringLiteral("searchField"));
    QPointer<QQuickItem> field = search ? qobject_cast<QQuickItem *>(search->property("input").value<QObject *>()) : nullptr;
    if (!field) {
        state.SkipWithError("no search field");
        return;
    }
    const QString query = QStringLiteral("product 4711");
    int typed = 0;
    for (auto _ : state) {
        if (!field) {
            state.SkipWithError("the search field went away");
            break;
        }
        field->forceActiveFocus();
        const QString before = field->property("text").toString();
        QTest::qWait(20);   // the frame of the previous keystroke is gone
        const bool clearing = typed == query.size();
        const QString expected = clearing ? QString() : query.left(typed + 1);
        QElapsedTimer timer;
        timer.start();
        FrameWatch shown(timer, [&] { return field->property("text").toString() == expected && shownRows() > 0; });
        if (clearing) {
            // Select all and delete: the full list again.
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Backspace);
            typed = 0;
        } else {
            QTest::keyClick(window, query.at(typed).toLatin1());
            ++typed;
        }
        keystrokeWork += msSince(timer);
        ++keystrokes;
        const double ms = shown.wait();
        if (ms < 0 || field->property("text").toString() == before) {
            state.SkipWithError("the keystroke did not reach the search field");
            break;
        }
        state.SetIterationTime(ms / 1e3);
        slowestKeystroke = std::max(slowestKeystroke, ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the application does: the local time zone read once for the run.
    tolvane::prepareProcess();
    ScreenApplication application(argc, argv);
    const QString path = shopFile();

    Registry &reg = registry();
    auto settingsStore = std::make_unique<MemorySettings>();
    settingsStore->values = {{QStringLiteral("lang"), QStringLiteral("en")},
                             {QStringLiteral("db"), path},
                             {QStringLiteral("role_id"), QStringLiteral("1")},
                             {QStringLiteral("roleid"), QStringLiteral("1")},
                             {QStringLiteral("is_logged_in"), QStringLiteral("true")}};
    reg.put<Settings>(std::move(settingsStore));
    reg.put<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(path)));
    FileDialogs &dialogs = reg.put<FileDialogs>(std::make_unique<NoDialogs>());
    Share &share = reg.put<Share>(std::make_unique<NoShare>());
    UrlOpener &opener = reg.put<UrlOpener>(std::make_unique<NoBrowser>());

    auto engineOwner = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine &engine = *engineOwner;
    engine.addImportPath(QStringLiteral("qrc:/"));
    buildAppRoot(reg, engine);
    // The bundle kept in the registry, as the application keeps it (what QML makes takes from
    // it), with the stand-in platform layers; the application's services fill in the rest.
    Services &services = reg.put<Services>(std::make_unique<Services>());
    services.add<FileDialogs>(dialogs).add<Share>(share).add<UrlOpener>(opener);
    applicationServices(reg);
    {
        FeatureHost host(reg, reg.find<Router>(), services, reg.find<Sections>());
        registerShellFeature(host);
        registerCatalogueFeature(host);
    }
    engine.loadData(harness);
    if (engine.rootObjects().isEmpty() || !(window = qobject_cast<QQuickWindow *>(engine.rootObjects().first()))) {
        std::fprintf(stderr, "the window did not load\n");
        return 1;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { ++frames; }, Qt::DirectConnection);
    if (!spinUntil([] { return window->isExposed() && frames > 0; }, 10'000)) {
        std::fprintf(stderr, "the window drew no frame\n");
        return 1;
    }

    benchmark::RegisterBenchmark("openProductsTable", BM_OpenTable)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("productsSearchKeystroke", BM_SearchKeystroke)->UseManualTime()->Iterations(26)->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    runBenchmarks(argc, argv, reporter);

    if (reporter.ms("openProductsTable") >= 0) {
        printGoal("products table opened to the frame of its first page (mean)", reporter.ms("openProductsTable"), 500);
        printGoal("products table opened to the frame of its first page (slowest)", slowestOpen, 500);
        printFigure("  of which the page built with its rows loaded (mean)", openWork / std::max(opens, 1));
    }
    if (reporter.ms("productsSearchKeystroke") >= 0) {
        printGoal("search keystroke to the frame of the filtered page (mean)", reporter.ms("productsSearchKeystroke"), 50);
        printGoal("search keystroke to the frame of the filtered page (slowest)", slowestKeystroke, 50);
        printFigure("  of which the key handled and the rows filtered (mean)", keystrokeWork / std::max(keystrokes, 1));
    }
    window = nullptr;
    engineOwner.reset();
    reg.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
