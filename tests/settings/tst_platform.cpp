// The real platform layers of the settings screen: Qt Quick's file dialog over a window, the
// share that copies a file where the user chose (the backup row's, through the dialog as a user
// fills it in), and the URL opener.
#include "app/core/apptranslations.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/settings/settingscontroller.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "platform/share.h"
#include "platform/urlopener.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/memorysettings.h"
#include "tests/support/recordingfeedback.h"
#include "tests/support/quickfiledialog.h"
#include "tests/support/testfolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// True only when the file opened and took all the bytes. WriteOnly creates a missing file and
// truncates an old one, but makes no folders, so the folder must exist first.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array, just as an empty file does.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QDesktopServices calls its handler by slot name, which is why this is a QObject with Q_OBJECT
// and a slot. The URLs are kept in the order they arrive.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

// Each test builds its platform object through the factory the application uses and hands it
// either a fake dialog, which answers from a list, or Qt's own dialog over a window. The
// translator installed at the start serves the whole run, so the expected texts are the English
// ones.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths answer test folders instead of the user's own, so it must
        // be on before a path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        // The application's style: Qt's own dialog follows it.
        QQuickStyle::setStyle("Material");
        translations_.setCurrentLanguage("en");
        QCoreApplication::installTranslator(&translations_);
    }

    void urlOpenerHandsTheUrlOn();
    void shareCopiesWhereTheUserChose_data();
    void shareCopiesWhereTheUserChose();
    void copyOntoItselfKeepsTheFile();
    void fileDialogShowsAndCancels_data();
    void fileDialogShowsAndCancels();
    void dialogProperties_data();
    void dialogProperties();
    void backupWritesTheTypedName_data();
    void backupWritesTheTypedName();

private:
    AppTranslations translations_;
};

void TestPlatform::urlOpenerHandsTheUrlOn()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("tolvanetest", &catcher, "open");
    auto opener = makeSystemUrlOpener();
    // %26 is an escaped ampersand. Were it decoded on the way, "lang=fr&x" would read as two
    // parameters and the comparison below would fail.
    const QUrl url("tolvanetest://host/manual.php?lang=fr%26x");
    QVERIFY(opener->openUrl(url));
    QCOMPARE(catcher.urls, QList<QUrl>{url});
    QVERIFY(!opener->openUrl(QUrl()));
    // The catcher is a local of this test, so the scheme is released before the catcher goes.
    QDesktopServices::unsetUrlHandler("tolvanetest");
}

void TestPlatform::shareCopiesWhereTheUserChose_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("targetExists");
    // The enum travels as an int, which a data column can hold without declaring Share::Outcome to
    // the meta-type system.
    QTest::addColumn<int>("outcome");
    QTest::newRow("new file") << true << false << int(Share::Outcome::Shared);
    QTest::newRow("replaces a file") << true << true << int(Share::Outcome::Shared);
    QTest::newRow("cancelled") << false << false << int(Share::Outcome::Cancelled);
}

void TestPlatform::shareCopiesWhereTheUserChose()
{
    QFETCH(bool, chosen);
    QFETCH(bool, targetExists);
    QFETCH(int, outcome);
    TestFolder folder;
    const QString source = folder.file("tolvane_db.tolvane");
    // 3 << 20 is 3145728, so with the tail the source has 3145731 bytes. A copy that stops early
    // lacks "end" and compares unequal.
    QVERIFY(writeFile(source, QByteArray(3 << 20, 'x') + "end"));
    const QString target = folder.file("backup.tolvane");
    if (targetExists)
        QVERIFY(writeFile(target, "old"));

    FakeFileDialogs dialogs;
    // An empty optional queued in the fake stands for a dialog the user gave up.
    dialogs.answers.push_back(chosen ? std::optional<QString>(target) : std::nullopt);
    auto share = makeSystemShare(dialogs);
    std::optional<Share::Outcome> answer;
    share->shareFile(source, "Tolvane database backup", [&](Share::Outcome o, const QString &) { answer = o; });
    // No event loop runs between the call and this check: with a dialog that answers at once, the
    // outcome is known when shareFile returns.
    QVERIFY(answer);
    QCOMPARE(int(*answer), outcome);
    // The fake notes what it was asked as kind, title and proposed name. The proposal is the
    // source's file name without its folder.
    QCOMPARE(dialogs.asked, QStringList{"save|Tolvane database backup|tolvane_db.tolvane"});
    if (chosen)
        QCOMPARE(readFile(target), readFile(source));
    else
        QVERIFY(!QFile::exists(target));
}

void TestPlatform::copyOntoItselfKeepsTheFile()
{
    TestFolder folder;
    const QString file = folder.file("a.tolvane");
    QVERIFY(writeFile(file, "data"));
    // A copy that removed or truncated its target first would destroy its own source when both
    // paths are the same.
    QVERIFY(copyFileReplacing(file, file));
    QCOMPARE(readFile(file), QByteArray("data"));
    // The expected warning has to be announced before the call that logs it, and the test fails if
    // it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Copy failed: cannot read"));
    QVERIFY(!copyFileReplacing(folder.file("missing"), folder.file("b")));
    QVERIFY(!QFile::exists(folder.file("b")));
}

// The answer of a real pick comes from Qt's own dialog; what this checks is that the dialog
// shows over the window as asked and that giving up answers nothing.
void TestPlatform::fileDialogShowsAndCancels_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestPlatform::fileDialogShowsAndCancels()
{
    QFETCH(bool, save);
    QQmlApplicationEngine engine;
    QQuickWindow *window = showDialogWindow(engine, 800, 600);
    QVERIFY(window);

    auto dialogs = makeSystemFileDialogs();
    // Two levels of optional: the outer one tells whether the callback ran, the inner one whether
    // a path was picked. No value at all means the dialog is still open, a value holding an empty
    // optional means it was cancelled.
    std::optional<std::optional<QString>> answer;
    auto done = [&](const std::optional<QString> &path) { answer = path; };
    if (save)
        dialogs->pickFileToSave("Tolvane database backup", "tolvane_db.tolvane", done);
    else
        dialogs->pickFileToOpen("Choose your company logo", {"png", "jpg"}, done);
    // findChild searches the window's descendants, so a hit also shows that the dialog belongs to
    // this window.
    QObject *dialog = window->findChild<QObject *>("tolvaneFileDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());
    // Pictures are taken only when the variable names a folder and the platform really draws to a
    // screen.
    const QString shots = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QGuiApplication::platformName() != "offscreen") {
        QDir().mkpath(shots);
        // Being visible does not mean being painted yet, so the dialog gets a moment before the
        // window is grabbed.
        QTest::qWait(300);
        QVERIFY(window->grabWindow().save(shots + (save ? "/dialog_save.png" : "/dialog_open.png")));
    }
    if (save) {
        QCOMPARE(dialog->property("title").toString(), QString("Tolvane database backup"));
        QCOMPARE(dialog->property("acceptLabel").toString(), QString("Save"));
    } else {
        // The two extensions become one filter entry: "png" and "jpg" give "Images (*.png *.jpg)".
        QCOMPARE(dialog->property("title").toString(), QString("Choose your company logo"));
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList{"Images (*.png *.jpg)"});
    }
    QVERIFY(!answer);
    // The dialog is known only as a QObject, so its reject is called by name, as its Cancel button
    // would do.
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, std::optional<QString>());
    // The dialog is gone once it answered.
    QTRY_VERIFY(!window->findChild<QObject *>("tolvaneFileDialog"));
}

// A logo is looked for among the user's pictures, a database or a product file among the
// documents; a save dialog's button says what it does.
void TestPlatform::dialogProperties_data()
{
    QTest::addColumn<QStringList>("extensions");   // empty: a file to save
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("acceptLabel");
    QTest::newRow("logo") << QStringList{"png", "jpg", "jpeg", "webp"} << "Pictures" << QString();
    QTest::newRow("product image") << QStringList{"PNG", "jpg"} << "Pictures" << QString();
    QTest::newRow("database import") << QStringList{"tolvane"} << "Documents" << QString();
    QTest::newRow("products csv") << QStringList{"csv"} << "Documents" << QString();
    QTest::newRow("products zip") << QStringList{"zip"} << "Documents" << QString();
    QTest::newRow("backup copy") << QStringList() << "Documents" << "Save";
    QTest::newRow("no Pictures folder") << QStringList{"png"} << "" << QString();
}

// Checks the property maps alone, with no window or dialog. Documents is made for each row, so the
// row without a Pictures folder shows that the fallback is the home folder and not Documents.
void TestPlatform::dialogProperties()
{
    QFETCH(QStringList, extensions);
    QFETCH(QString, folder);
    QFETCH(QString, acceptLabel);
    TestFolder root;
    QVERIFY(QDir().mkpath(root.path() + "/Documents"));
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(root.path() + "/" + folder));
    const QString expected = folder.isEmpty() ? QDir::homePath() : root.path() + "/" + folder;
    QVariantMap properties;
    if (extensions.isEmpty()) {
        properties = saveDialogProperties("Tolvane database backup", "tolvane_db.tolvane");
        // The numbers are those of Qt Quick's FileDialog: 2 is SaveFile, and 0, expected below, is
        // OpenFile.
        QCOMPARE(properties.value("fileMode").toInt(), 2);
        QCOMPARE(properties.value("selectedFile").toUrl(), QUrl::fromLocalFile(expected + "/tolvane_db.tolvane"));
    } else {
        properties = openDialogProperties("Choose", extensions);
        QCOMPARE(properties.value("fileMode").toInt(), 0);
        const QStringList filters = properties.value("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        QVERIFY(!filters.first().contains("Choose"));
        // The search is case-sensitive, so an extension given as "PNG" must stand in the filter as
        // "*.PNG".
        for (const QString &extension : extensions)
            QVERIFY(filters.first().contains("*." + extension));
    }
    QCOMPARE(properties.value("currentFolder").toUrl(), QUrl::fromLocalFile(expected));
    QCOMPARE(properties.value("acceptLabel").toString(), acceptLabel);
    QCOMPARE(properties.value("title").toString(),
             extensions.isEmpty() ? QString("Tolvane database backup") : QString("Choose"));
}

// The backup row's share through Qt's own dialog: the user types a name of their own and saves.
// The file named is written whole (the extension added when the name lacks it), or "Error" says
// why; only a cancel passes in silence.
void TestPlatform::backupWritesTheTypedName_data()
{
    QTest::addColumn<QString>("typed");     // empty: the dialog is cancelled
    QTest::addColumn<QString>("written");   // empty: nothing may be written
    QTest::addColumn<bool>("error");
    QTest::newRow("another name") << "backup2.tolvane" << "backup2.tolvane" << false;
    QTest::newRow("no extension") << "backup2" << "backup2.tolvane" << false;
    // The extension is recognised whatever its case, and the name is kept as typed, with no second
    // extension added.
    QTest::newRow("extension in capitals") << "Backup3.TOLVANE" << "Backup3.TOLVANE" << false;
    // Only the backup's own extension counts: "backup.v2" already has a suffix and still becomes
    // "backup.v2.tolvane".
    QTest::newRow("another extension") << "backup.v2" << "backup.v2.tolvane" << false;
    QTest::newRow("the proposed name") << "tolvane_db.tolvane" << "tolvane_db.tolvane" << false;
    // "#", "?" and "%" have a meaning in a URL. A path turned into a URL without escaping would be
    // cut at the "#" and leave "shop ".
    QTest::newRow("signs URLs read") << "shop #2, 50% ?.tolvane" << "shop #2, 50% ?.tolvane" << false;
    // Decoding once too often would turn "%41" into "A", while "%2x" is no valid escape at all.
    // Both must reach the disk as typed.
    QTest::newRow("escape-like signs") << "a%41b%2x" << "a%41b%2x.tolvane" << false;
    // notes.txt is a plain file made by the test, so nothing can be created beneath it and the
    // write has to fail.
    QTest::newRow("under a file") << "notes.txt/backup.tolvane" << "" << true;
    QTest::newRow("cancelled") << "" << "" << false;
}

void TestPlatform::backupWritesTheTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, error);
    TestFolder folder;
    const QString documents = folders::documents();
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(writeFile(documents + "/notes.txt", "notes"));
    // The settings name this file under "db" while the open connection uses another, open.tolvane.
    // Equal bytes at the end show that shop.tolvane was the one copied.
    const QString database = folder.file("support/db/shop.tolvane");
    QVERIFY(QDir().mkpath(QFileInfo(database).absolutePath()));
    QVERIFY(writeFile(database, QByteArray(3 << 20, 'x') + "end"));

    QQmlApplicationEngine engine;
    QQuickWindow *window = showDialogWindow(engine);
    QVERIFY(window);

    // Locals are destroyed in reverse order, so the controller, declared last, goes before the
    // store, services, dialogs and share it was given. Keep it below them.
    MemorySettings store;
    store.values = {{"db", database}};
    RecordingFeedback feedback;
    Notifier notifier;
    AppDatabase db(openFileConnection(folder.file("open.tolvane")));
    Registry registry;
    Router router(registry);
    Services services;
    services.add<Settings>(store).add<Feedback>(feedback).add<Notifier>(notifier);
    services.add<AppDatabase>(db).add<Router>(router);
    auto dialogs = makeSystemFileDialogs();
    auto share = makeSystemShare(*dialogs);
    FakeUrlOpener urls;
    SettingsEnvironment env;
    env.fileDialogs = dialogs.get();
    env.share = share.get();
    env.urlOpener = &urls;
    env.supportDir = folder.file("support");
    SettingsController controller(services, env);

    controller.shareDatabaseBackup();
    QTRY_VERIFY(shownFileDialog(window));
    if (typed.isEmpty()) {
        QVERIFY(QMetaObject::invokeMethod(shownFileDialog(window), "reject"));
    } else {
        // Accepting may start the copy straight away, so the warning is announced before the name
        // is typed.
        if (error)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Copy failed: cannot write"));
        QString why;
        QVERIFY2(typeFileNameAndAccept(window, typed, &why), qPrintable(why));
    }
    QTRY_VERIFY(!window->findChild<QObject *>("tolvaneFileDialog"));
    if (error) {
        QTRY_COMPARE(feedback.shown.size(), 1);
        // Only the start of the message is compared, with the path that failed, since the system's
        // reason may follow it.
        QVERIFY2(feedback.shown.first().startsWith("snackbar|Error|cannot write " + documents + "/notes.txt/backup.tolvane"),
                 qPrintable(feedback.shown.first()));
    } else {
        QVERIFY2(feedback.shown.isEmpty(), qPrintable(feedback.shown.join('\n')));
    }
    QStringList expected{"notes.txt"};
    if (!written.isEmpty()) {
        expected << written;
        QCOMPARE(readFile(documents + "/" + written), readFile(database));
    }
    expected.sort(Qt::CaseInsensitive);
    // The whole folder is compared, not just the expected name, so a leftover or a file saved
    // under a mangled name is noticed too. Sorting both lists alike makes the order of the listing
    // irrelevant.
    QStringList files = QDir(documents).entryList(QDir::Files);
    files.sort(Qt::CaseInsensitive);
    QCOMPARE(files, expected);
}

// The dialogs need a GUI application, which this macro creates before it runs the tests.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
