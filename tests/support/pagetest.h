#pragma once

// What the page tests share: a window over the process's registry, the router's stack in it,
// the services the features are registered with, and the steps a test takes on the pages
// (open a route, find an item by objectName, click, confirm, type, save a screenshot).
//
// A test owns one PageTest per test function (made in init(), dropped in cleanup()); its
// destructor releases in the order the asan run needs: spies, then the engine with its window
// and pages, then every instance of the registry, then the folder.
//
// Header only: the support library links no Qt Quick; the page tests link it (tolvane_test_pages).

#include "app/core/feature.h"
#include "app/core/fonts.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/userpermissions.h"
#include "app/shell/startup.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "tests/support/linkedfeatures.h"
#include "tests/support/testfolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace tolvane::test {

// By objectName, in the object tree and in the item tree: popups and delegates hang in the item
// tree, not always in the object tree. Each item's object children first, then its visual
// children.
inline QObject *find(QObject *root, const QString &name)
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

// The window the router's pages are shown in.
struct PageWindow
{
    enum class Snackbar {
        none,
        titleAndMessage,   // the snackbar's own duration and place
        full,              // duration, place and background as the notifier asks, as the app does
    };

    int width = 1280;
    int height = 800;
    bool material = true;        // the application's primary and accent colours
    bool mirrored = true;        // right to left as the language says
    bool languageFont = false;   // the language's faces as the window's font
    Snackbar snackbar = Snackbar::titleAndMessage;
    bool messageDialog = false;  // the notifier's dialogs
    QStringList imports;         // modules beyond QtQuick, the Controls and Tolvane.App
    QString extra;               // more children of the window

    // The window as QML, around the application's own navigation stack: a route of a subsystem
    // the test did not register opens the stand-in page, as in a build without it.
    QByteArray qml() const
    {
        QString out = QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                                     "import Tolvane.App\n");
        for (const QString &module : imports)
            out += QStringLiteral("import %1\n").arg(module);
        out += QStringLiteral("ApplicationWindow {\n    width: %1\n    height: %2\n    visible: true\n").arg(width).arg(height);
        if (material)
            out += QStringLiteral("    Material.primary: \"#134E34\"\n    Material.accent: \"#134E34\"\n");
        if (languageFont)
            out += QStringLiteral("    font: LanguageController.font\n");
        if (mirrored) {
            out += QStringLiteral("    LayoutMirroring.enabled: LanguageController.rightToLeft\n"
                                  "    LayoutMirroring.childrenInherit: true\n");
        }
        out += QStringLiteral("    RouterStack { id: stack; objectName: \"stack\"; anchors.fill: parent }\n");
        out += extra;
        if (snackbar != Snackbar::none)
            out += QStringLiteral("    Snackbar { id: snackbar }\n");
        if (messageDialog)
            out += QStringLiteral("    MessageDialogHost { id: messageDialog }\n");
        if (snackbar != Snackbar::none || messageDialog) {
            out += QStringLiteral("    Connections {\n        target: Notifier\n");
            if (snackbar == Snackbar::full) {
                out += QStringLiteral("        function onShown(title, message, durationMs, atTop, background) {\n"
                                      "            snackbar.show(title, message, durationMs, atTop, background)\n"
                                      "        }\n");
            } else if (snackbar == Snackbar::titleAndMessage) {
                out += QStringLiteral("        function onShown(title, message) { snackbar.show(title, message) }\n");
            }
            if (messageDialog)
                out += QStringLiteral("        function onDialogShown(title, message) { messageDialog.show(title, message) }\n");
            out += QStringLiteral("    }\n");
        }
        out += QStringLiteral("}\n");
        return out.toUtf8();
    }
};

class PageTest
{
public:
    enum class Fonts {
        none,
        added,             // the application's fonts known, the platform's default kept
        addedAndDefault,   // and Roboto (Cairo for Arabic) the default, as the app starts
    };

    // Once per test case, before any window: test-mode folders, the Material style, the fonts.
    static void setUpApplication(Fonts fonts = Fonts::addedAndDefault)
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle("Material");
        // The drawers show the tiles of the features the test links, whichever pages it
        // registers.
        registerLinkedFeatures();
        if (fonts == Fonts::none)
            return;
        loadBuiltInFonts();
        if (fonts == Fonts::addedAndDefault) {
            QFont font("Roboto");
            font.setFamilies({"Roboto", "Cairo"});
            QGuiApplication::setFont(font);
        }
    }

    PageTest() = default;
    PageTest(const PageTest &) = delete;
    PageTest &operator=(const PageTest &) = delete;
    ~PageTest()
    {
        snackbars_.reset();
        messageDialogs_.reset();
        window_ = nullptr;
        engine_.reset();
        registry().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The test's temporary folder; the application's folders are redirected into it.
    TestFolder &folder() { return folder_; }
    QString file(const QString &name) const { return folder_.file(name); }

    // A database file at `path` with the rows a first start writes for its owner,
    // owner@shop.test; closed again, for the test to open as the application does.
    static QString ownerDatabase(const QString &path)
    {
        AppDatabase db(openFileConnection(path));
        insertDefaultRows(db, "owner@shop.test", "Owner", QString(64, 'a'));
        return path;
    }

    // `made` kept in the registry as the process's Base and handed to the controllers.
    template<class Base, class Made>
    Made &provide(std::unique_ptr<Made> made)
    {
        Made *raw = made.get();
        Base &kept = registry().put<Base>(std::move(made));
        if (static_cast<Base *>(raw) != &kept)
            qFatal("a page test found a service registered before its own");
        services_.add<Base>(kept);
        return *raw;
    }

    // The registry's T handed to the controllers too.
    template<class T>
    T &offer()
    {
        T &service = registry().find<T>();
        services_.add<T>(service);
        return service;
    }

    // The root view's services (router, notifier, language) on the engine; the router and
    // the notifier offered to the controllers; the notifier's snackbars and dialogs recorded.
    void buildAppRoot()
    {
        tolvane::buildAppRoot(registry(), engine());
        offer<Notifier>();
        offer<Router>();
        keepUserPermissions();
        snackbars_ = std::make_unique<QSignalSpy>(&registry().find<Notifier>(), &Notifier::shown);
        messageDialogs_ = std::make_unique<QSignalSpy>(&registry().find<Notifier>(), &Notifier::dialogShown);
    }

    // The signed-in user's permissions over the test's settings and database, read as the
    // start of a kept session reads them; nothing without either.
    void keepUserPermissions()
    {
        if (!services_.has<Settings>() || !services_.has<AppDatabase>() || services_.has<UserPermissions>())
            return;
        provide<UserPermissions>(std::make_unique<UserPermissions>(*services_.find<Settings>(),
                                                                   *services_.find<AppDatabase>()))
            .read();
    }

    // The shell's and the given features' pages, controllers and sections.
    void registerFeatures(std::initializer_list<void (*)(FeatureHost &)> features)
    {
        Registry &reg = registry();
        FeatureHost host(reg, reg.find<Router>(), services_, reg.find<Sections>());
        for (auto feature : features)
            feature(host);
    }

    // The window, shown and exposed; null (and the test failed) when it did not come up.
    QQuickWindow *showWindow(const PageWindow &shape = {}) { return showWindow(shape.qml()); }
    QQuickWindow *showWindow(const QByteArray &qml)
    {
        engine().loadData(qml);
        [&] {
            QVERIFY(!engine().rootObjects().isEmpty());
            window_ = qobject_cast<QQuickWindow *>(engine().rootObjects().first());
            QVERIFY(window_);
            QVERIFY(QTest::qWaitForWindowExposed(window_));
        }();
        return QTest::currentTestFailed() ? nullptr : window_;
    }
    // A window the engine loaded by other means (the application's own root).
    QQuickWindow *adoptWindow()
    {
        [&] {
            QCOMPARE(engine().rootObjects().size(), 1);
            window_ = qobject_cast<QQuickWindow *>(engine().rootObjects().first());
            QVERIFY(window_);
            QVERIFY(QTest::qWaitForWindowExposed(window_));
        }();
        return QTest::currentTestFailed() ? nullptr : window_;
    }

    QQmlApplicationEngine &engine()
    {
        if (!engine_) {
            engine_ = std::make_unique<QQmlApplicationEngine>();
            engine_->addImportPath("qrc:/");
        }
        return *engine_;
    }
    Services &services() { return services_; }
    Router &router() { return registry().find<Router>(); }
    QQuickWindow *window() const { return window_; }
    // "title, message, …" of each snackbar and each dialog the notifier showed.
    QSignalSpy &snackbars() { return *snackbars_; }
    QSignalSpy &messageDialogs() { return *messageDialogs_; }

    static QObject *find(QObject *root, const QString &name) { return test::find(root, name); }
    // The same, depth first through both trees from every object: it reaches the items of a
    // menu's popup, which hang beside the object that made them.
    static QObject *findDepthFirst(QObject *root, const QString &name)
    {
        QSet<QObject *> seen;
        return findDepthFirst(root, name, seen);
    }
    enum class Search { itemsThenChildren, depthFirst };
    // How the steps below look items up.
    void setSearch(Search search) { search_ = search; }
    QObject *lookUp(QObject *root, const QString &name) const
    {
        return search_ == Search::depthFirst ? findDepthFirst(root, name) : find(root, name);
    }

    // In the window's content (the pages and the popups of the content).
    QObject *item(const QString &name) const { return lookUp(window_->contentItem(), name); }
    // In the whole scene: the content and the overlay beside it.
    QQuickItem *sceneItem(const QString &name) const
    {
        QQuickItem *root = window_->contentItem()->parentItem() ? window_->contentItem()->parentItem()
                                                                : window_->contentItem();
        return qobject_cast<QQuickItem *>(lookUp(root, name));
    }

    // The route on a fresh stack, once its page is there.
    QQuickItem *open(const QString &route, const QString &pageName, const QVariantMap &arguments = {})
    {
        router().clearAndOpen(route, arguments);
        QQuickItem *page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<QQuickItem *>(item(pageName)))); }();
        return page;
    }
    // The page on top of the stack, once it is `name` and shown: a page just replaced or
    // cleared may linger until it is deleted.
    QQuickItem *currentPage(const QString &name)
    {
        QObject *stack = item("stack");
        QQuickItem *found = nullptr;
        [&] {
            QVERIFY(stack);
            QTRY_VERIFY((found = stack->property("currentItem").value<QQuickItem *>()) && found->objectName() == name
                        && found->isVisible());
        }();
        return found && found->objectName() == name ? found : nullptr;
    }

    // A left click in the middle of `target`, as the user's.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
    }
    // The same on the item named `name`, which must be shown and enabled.
    void click(const QString &name, QObject *within = nullptr)
    {
        auto *target = qobject_cast<QQuickItem *>(lookUp(within ? within : window_->contentItem(), name));
        QVERIFY2(target && target->isVisible() && target->isEnabled(), qPrintable(name));
        click(target);
    }
    // The same once the item is shown and enabled.
    void clickWhenReady(const QString &name, QObject *within = nullptr)
    {
        auto *target = qobject_cast<QQuickItem *>(lookUp(within ? within : window_->contentItem(), name));
        QVERIFY2(target, qPrintable(name));
        QTRY_VERIFY2(target->isVisible() && target->isEnabled(), qPrintable(name));
        click(target);
    }
    // The item's `clicked`, without the pointer.
    void tap(const QString &name, QObject *within = nullptr)
    {
        QObject *target = lookUp(within ? within : window_->contentItem(), name);
        QVERIFY2(target, qPrintable(name));
        QVERIFY2(QMetaObject::invokeMethod(target, "clicked"), qPrintable(name));
    }
    // A dialog's confirm button once it is open; the dialog closes at once, the work follows.
    void confirm(const QString &dialogName, QObject *within = nullptr)
    {
        // The work may replace the page, and the dialog goes with it.
        QPointer<QObject> dialog = lookUp(within ? within : window_->contentItem(), dialogName);
        QVERIFY2(dialog, qPrintable(dialogName));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QObject *button = lookUp(dialog->property("footer").value<QObject *>(), "confirmButton");
        QVERIFY(button);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
    }
    // Text into a form field, through the field's controller as typing does.
    void type(const QString &field, const QString &text, QObject *within = nullptr)
    {
        QObject *target = lookUp(within ? within : window_->contentItem(), field);
        QVERIFY2(target, qPrintable(field));
        auto *controller = target->property("controller").value<QObject *>();
        QVERIFY2(controller, qPrintable(field));
        controller->setProperty("text", text);
    }

    // Where screenshots go: TOLVANE_SCREENSHOT_DIR, empty when none are taken (unset, or the
    // offscreen platform, whose renderer drops the Material backgrounds).
    static QString screenshotDir()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return {};
        return qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    }
    // After `settleMs` (pictures load and fade in, popups open), the window as <dir>/<name>.png.
    void screenshot(const QString &name, int settleMs = 300)
    {
        const QString dir = screenshotDir();
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(settleMs);
        const QImage image = window_->grabWindow();
        QVERIFY(!image.isNull());
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        QVERIFY(image.save(path));
        qInfo().noquote() << "screenshot:" << path;
    }

private:
    static QObject *findDepthFirst(QObject *root, const QString &name, QSet<QObject *> &seen)
    {
        if (!root || seen.contains(root))
            return nullptr;
        seen.insert(root);
        if (root->objectName() == name)
            return root;
        for (QObject *child : root->children()) {
            if (QObject *found = findDepthFirst(child, name, seen))
                return found;
        }
        if (auto *item = qobject_cast<QQuickItem *>(root)) {
            for (QQuickItem *child : item->childItems()) {
                if (QObject *found = findDepthFirst(child, name, seen))
                    return found;
            }
        }
        return nullptr;
    }

    TestFolder folder_;
    Search search_ = Search::itemsThenChildren;
    // Kept in the registry, as main keeps the application's: what QML makes finds it there.
    Services &services_ = registry().put<Services>(std::make_unique<Services>());
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow *window_ = nullptr;
    std::unique_ptr<QSignalSpy> snackbars_;
    std::unique_ptr<QSignalSpy> messageDialogs_;
};

} // namespace tolvane::test
