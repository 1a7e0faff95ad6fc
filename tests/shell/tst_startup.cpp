/*
 * Checks the service registry and the start sequence built on it. The first tests use a local
 * Registry to pin down when instances are made, kept and dropped. The later ones run the start
 * steps, or a storage set up by hand, against the shared registry() and a temporary folder, then
 * build the root over whatever was registered. Since that registry, the instance counter and the
 * captured log outlive a test, init() and cleanup() reset them around each one.
 */
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/languagecontroller.h"
#include "app/shell/startup.h"
#include "app/core/themecontroller.h"
#include "app/core/storageservice.h"
#include "database/appdatabase.h"
#include "tests/support/fakecredentialstore.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <typeindex>

using namespace tolvane;

namespace {

struct Counted
{
    // Static, so it counts onInit() calls over all instances, including one the registry has
    // discarded.
    static inline int inits = 0;
    int value = 0;
    void onInit() { ++inits; }
};

QStringList logLines;
// A message handler is a plain function pointer and cannot capture, hence the list at namespace
// scope.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines << message;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        registry().clear();
        Counted::inits = 0;
        logLines.clear();
    }
    void cleanup()
    {
        registry().clear();
        // Registry objects may be released through deleteLater, as removeAndRelease shows. Sending
        // the deferred deletes here destroys them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void atOnceKeepsTheFirstInstance()
    {
        Registry registry;
        auto first = std::make_unique<Counted>();
        first->value = 1;
        Counted &kept = registry.put(std::move(first));
        auto second = std::make_unique<Counted>();
        second->value = 2;
        // The second instance is dropped and the caller gets the first: the value stays 1 and
        // onInit() has run once, not twice.
        QCOMPARE(&registry.put(std::move(second)), &kept);
        QCOMPARE(registry.find<Counted>().value, 1);
        QCOMPARE(Counted::inits, 1);
    }

    void lazyRunsTheFactoryAtFirstLookUp()
    {
        Registry registry;
        int made = 0;
        registry.lazyPut<Counted>([&made] {
            ++made;
            return std::make_unique<Counted>();
        });
        // A lazy registration counts as contained before anything is made; isCreated tells the two
        // states apart.
        QVERIFY(registry.contains<Counted>());
        QVERIFY(!registry.isCreated<Counted>());
        QCOMPARE(made, 0);
        Counted &found = registry.find<Counted>();
        QCOMPARE(&registry.find<Counted>(), &found);
        QCOMPARE(made, 1);
        QCOMPARE(Counted::inits, 1);
        // A later registration at once keeps the lazily made instance.
        QCOMPARE(&registry.put(std::make_unique<Counted>()), &found);
    }

    void failedCreationRegistersNothing()
    {
        Registry registry;
        // The factory's own exception must reach the caller unchanged. Afterwards the type is
        // absent, so tryFind answers null while find throws RegistryError.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, registry.putCreated<Counted>([]() -> std::unique_ptr<Counted> {
            throw std::runtime_error("box cannot be opened");
        }));
        QVERIFY(!registry.contains<Counted>());
        QVERIFY(registry.tryFind<Counted>() == nullptr);
        QVERIFY_THROWS_EXCEPTION(RegistryError, registry.find<Counted>());
    }

    void removeAndRelease()
    {
        Registry registry;
        // The 7 is the owner that releaseOwnedBy takes below. The Counted put without an owner is
        // not touched by that call, which is why remove still finds it.
        QPointer<QObject> routed = &registry.put(std::make_unique<QObject>(), 7);
        registry.put(std::make_unique<Counted>());
        QCOMPARE(registry.releaseOwnedBy(7), 1);
        QVERIFY(!registry.contains<QObject>());
        QVERIFY(routed);   // deleteLater
        // No event loop runs inside the test, so the deferred delete has to be sent by hand before
        // the QPointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!routed);
        QVERIFY(registry.remove<Counted>());
        QVERIFY(!registry.remove<Counted>());
    }

    void cleanStartRegistersInOrder()
    {
        QTemporaryDir support;
        FakeCredentialStore *store = nullptr;
        startServices(registry(), standardServiceSteps(
                                      [&store] {
                                          auto made = std::make_unique<FakeCredentialStore>();
                                          store = made.get();
                                          return made;
                                      },
                                      support.path()));

        QVERIFY(!registry().find<StartupReport>().failed());
        QVERIFY(registry().tryFind<StorageService>()->isOpen());
        QVERIFY(!registry().isCreated<ThemeController>());   // lazily, until the root view

        QList<std::type_index> wanted = {typeid(ThemeController), typeid(StorageService),
                                         typeid(AppDatabase)};
        QList<std::type_index> order;
        // The registry holds further types, such as StartupReport. Only the three wanted ones are
        // picked out, so a new service does not break this test, but a changed order among these
        // does.
        for (const auto &type : registry().registrationOrder()) {
            if (wanted.contains(type))
                order << type;
        }
        QCOMPARE(order, wanted);
        // The database file is not opened at start.
        QVERIFY(!QFile::exists(support.filePath("db/tolvane_db.tolvane")));

        QQmlEngine engine;
        // The theme controller was only registered until now; building the root makes it and links
        // it to the language controller.
        buildAppRoot(registry(), engine);
        QVERIFY(registry().isCreated<ThemeController>());
        auto *language = &registry().find<LanguageController>();
        auto *theme = &registry().find<ThemeController>();
        QCOMPARE(language->themeController(), theme);
        // Building the root again keeps both.
        buildAppRoot(registry(), engine);
        QCOMPARE(&registry().find<LanguageController>(), language);
        QCOMPARE(&registry().find<ThemeController>(), theme);
    }

    void unreachableCredentialStoreStopsAtTheSettingsStore()
    {
        QTemporaryDir support;
        const auto previous = qInstallMessageHandler(collect);
        startServices(registry(), standardServiceSteps(
                                      [] {
                                          auto made = std::make_unique<FakeCredentialStore>();
                                          made->setUnreachable(true);
                                          return made;
                                      },
                                      support.path()));
        // The old handler goes back before the first check, because a failing QVERIFY leaves the
        // function and would keep collect() installed for later tests.
        qInstallMessageHandler(previous);

        const StartupReport &report = registry().find<StartupReport>();
        QVERIFY(report.failed());
        QCOMPARE(report.failedService(), "StorageService");
        QVERIFY(!registry().contains<StorageService>());
        QVERIFY(!registry().contains<AppDatabase>());
        // The theme step comes before storage, so its registration survives the failure, while
        // AppDatabase, which follows storage, is never registered.
        QVERIFY(registry().contains<ThemeController>());
        QCOMPARE(logLines.filter(QRegularExpression("^Error al inicializar servicios: ")).size(), 1);

        // The root view is still built, over no settings.
        QQmlEngine engine;
        buildAppRoot(registry(), engine);
        QVERIFY(registry().isCreated<LanguageController>());
    }

    void firstFailingStepEndsTheSequence()
    {
        QStringList ran;
        std::vector<ServiceStep> steps = {
            {"A", [&ran](Registry &) { ran << "A"; }},
            {"B", [](Registry &) { throw std::runtime_error("folder cannot be resolved"); }},
            {"C", [&ran](Registry &) { ran << "C"; }},
        };
        try {
            // initServices lets the failure out as a ServiceStartError naming the step, whereas
            // startServices in the test above leaves it in the StartupReport. QFAIL covers the
            // case that nothing is thrown.
            initServices(registry(), steps);
            QFAIL("no failure");
        } catch (const ServiceStartError &error) {
            QCOMPARE(error.service(), "B");
            QCOMPARE(error.reason(), "folder cannot be resolved");
        }
        QCOMPARE(ran, QStringList{"A"});
    }

    // An unreadable box is moved aside and a new one starts: the user is told at start, with
    // the name of the file kept.
    void lostSettingsAreTold()
    {
        QTemporaryDir support;
        // The same credential store serves every storage in this test, so between the first and
        // second opening only the file has changed.
        auto credentials = std::make_unique<FakeCredentialStore>();
        {
            // The inner block ends this storage's life before its file is edited below.
            StorageService first(*credentials, support.path());
            first.initStorage();
            QVERIFY(first.writeValue(QStringLiteral("email"), QStringLiteral("owner@shop.test")));
        }
        QFile box(QDir(support.path()).filePath(StorageService::boxFileName()));
        QVERIFY(box.open(QIODevice::ReadWrite));
        // ReadWrite does not truncate, so only the last byte is overwritten: in a box of 100
        // bytes, the one at offset 99. The size stays the same.
        box.seek(box.size() - 1);
        box.write("?");
        box.close();

        // This has to stand before initStorage(), which logs the warning. It also makes the test
        // fail if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be opened with its key")));
        auto &storage = registry().put<StorageService>(std::make_unique<StorageService>(*credentials, support.path()));
        storage.initStorage();
        QVERIFY(!storage.movedAsidePath().isEmpty());
        QQmlEngine engine;
        buildAppRoot(registry(), engine);
        // The spy must be connected before tellLostSettings(), or a dialog shown at once would be
        // missed; QTRY_COMPARE also allows for one shown later from the event loop.
        QSignalSpy dialogs(&registry().find<Notifier>(), &Notifier::dialogShown);
        tellLostSettings(registry());
        QTRY_COMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first().at(1).toString().contains(QDir::toNativeSeparators(storage.movedAsidePath())));

        // A box that opened is nothing to tell.
        registry().clear();
        StorageService fine(*credentials, support.path());
        fine.initStorage();
        QVERIFY(fine.movedAsidePath().isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
