// The documents screen in a real window over a redirected Documents folder: the folder argument,
// the listing (kinds, case, sub-folders, order), opening, deletion after confirmation and its
// failure, the import button. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) the screen is
// saved as PNG at two widths in English and Arabic.
#include "app/core/languagecontroller.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "documents/documentscontroller.h"
#include "documents/documentsregistration.h"
#include "platform/folders.h"
#include "tests/support/memorysettings.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/pagetest.h"

#include <QFile>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A file in `folder` of Documents/tolvane, last modified `minutesAgo` minutes ago.
QString makeFile(const QString &folder, const QString &name, int minutesAgo)
{
    const QString dir = folders::appDocuments(folder);
    // mkpath() creates missing parents and succeeds when the folder is already there, so several
    // files can go into one folder.
    QDir().mkpath(dir);
    const QString path = dir + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.flush();   // a later write would set the time to now
    // The file must be open for setFileTime(). The offset is in seconds: 30 minutes ago gives
    // -1800.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    file.close();
    return path;
}

// Reads the names through the model's role in row order, so comparing the result checks the
// sorting as well as the content.
QStringList names(DocumentFilesModel *model)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->data(model->index(i), DocumentFilesModel::NameRole).toString();
    return out;
}

} // namespace

// init() builds a complete application window for each test or data row, the test writes its
// files, and open() then brings up the documents screen. The raw pointers below refer to objects
// reached through page_, so they are good only between init() and cleanup().
class TestDocumentsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }

    void folderArgument_data();
    void folderArgument();
    void listing();
    void pickerChangesFolder();
    void openFile();
    void deleteAfterConfirmation();
    void failedDeletion();
    void importButton();
    void screen_data();
    void screen();

private:
    DocumentsController *open(const QVariantMap &arguments = {});
    QObject *item(const QString &name) { return page_->item(name); }

    std::unique_ptr<PageTest> page_;
    TestFolder *folder_ = nullptr;
    MemorySettings *settings_ = nullptr;
    FakeUrlOpener *opener_ = nullptr;
    QQuickWindow *window_ = nullptr;
    QSignalSpy *snackbars_ = nullptr;
};

void TestDocumentsPage::init()
{
    page_ = std::make_unique<PageTest>();
    folder_ = &page_->folder();
    // The same path goes into the "db" setting and into the connection opened below, so settings
    // and database agree on the file.
    const QString dbPath = PageTest::ownerDatabase(folder_->file("shop.tolvane"));
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    settings_->values = {{"email", "owner@shop.test"}, {"lang", "en"}, {"db", dbPath}, {"role_id", "1"},
                         {"is_logged_in", "true"}};
    page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    // The fake records the URLs it is given in `opened` and answers with `result`, so tests can
    // check an opening or make it fail.
    opener_ = &page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());

    page_->buildAppRoot();
    page_->offer<LanguageController>();
    page_->registerFeatures({registerShellFeature, registerDocumentsFeature});
    snackbars_ = &page_->snackbars();
    PageWindow window;
    window.imports = {"Tolvane.Core"};
    // The inner parentheses mark the assignment as intended. A null window fails init(), and Qt
    // Test then skips the test function.
    QVERIFY((window_ = page_->showWindow(window)));
}

DocumentsController *TestDocumentsPage::open(const QVariantMap &arguments)
{
    // Resets the stack to the documents route, then waits until both the page item and its
    // controller exist. If either fails to appear the test is marked as failed, but the caller
    // still carries on and may receive null.
    registry().find<Router>().clearAndOpen("/documents", arguments);
    DocumentsController *controller = nullptr;
    // QTRY_VERIFY leaves its enclosing function with a plain return, which doesn't fit a function
    // that returns a pointer. The void lambda takes that return instead.
    [&] {
        QTRY_VERIFY(item("documentsPage"));
        QTRY_VERIFY((controller = registry().tryFind<DocumentsController>()));
    }();
    return controller;
}

void TestDocumentsPage::folderArgument_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::newRow("none") << QVariantMap{} << "tickets";
    QTest::newRow("balance") << QVariantMap{{"folder", "balance"}} << "balance";
    QTest::newRow("sales invoice") << QVariantMap{{"folder", "sales_invoice"}} << "sales_invoice";
    // A name that is not among the document folders falls back to "tickets", just like a missing
    // argument, so the argument can't lead out of the documents area.
    QTest::newRow("unknown") << QVariantMap{{"folder", "../support"}} << "tickets";
}

void TestDocumentsPage::folderArgument()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, folder);
    // Two folders get a file with different names, so showing the wrong folder would give a wrong
    // name and not merely an empty list.
    makeFile("tickets", "ticket.png", 1);
    makeFile("balance", "balance_1.pdf", 1);
    DocumentsController *controller = open(arguments);
    QVERIFY(controller);
    QCOMPARE(controller->folder(), folder);
    auto *picker = item("folderPicker");
    // The folder name doubles as the translation id of its label.
    QCOMPARE(picker->property("displayText").toString(), qtTrId(folder.toUtf8()));
    QCOMPARE(picker->property("currentIndex").toInt(), DocumentsController::documentFolders().indexOf(folder));
    // "sales_invoice" gets no file, so that row expects an empty list and, below, a visible empty
    // text.
    const QStringList expected = folder == "tickets" ? QStringList{"ticket.png"}
                                 : folder == "balance" ? QStringList{"balance_1.pdf"} : QStringList{};
    QCOMPARE(names(controller->files()), expected);
    QCOMPARE(item("emptyText")->property("visible").toBool(), expected.isEmpty());
    // Nothing is created for a folder that does not exist.
    QVERIFY(!QFileInfo::exists(folders::appDocuments("sales_invoice")));
}

void TestDocumentsPage::listing()
{
    // The ages are 30, 5 and 1 minutes against the names b, a and z, so sorting by name would give
    // a different order. The .csv and .txt files are the newest and would come first if they were
    // listed.
    makeFile("balance", "b.png", 30);
    makeFile("balance", "a.PDF", 5);
    makeFile("balance", "z.pdf", 1);
    makeFile("balance", "c.csv", 0);
    makeFile("balance", "notes.txt", 0);
    // A folder whose name ends in .pdf must not pass for a document.
    QDir().mkpath(folders::appDocuments("balance") + "/sub.pdf");
    DocumentsController *controller = open({{"folder", "balance"}});
    // Newest first, whatever the names.
    QCOMPARE(names(controller->files()), (QStringList{"z.pdf", "a.PDF", "b.png"}));
    // The model is right at once; the list in the page gets time to follow it.
    QTRY_COMPARE(item("fileList")->property("count").toInt(), 3);
    // Row 1 is a.PDF and row 2 is b.png.
    QCOMPARE(controller->files()->data(controller->files()->index(1), DocumentFilesModel::IsImageRole).toBool(), false);
    QCOMPARE(controller->files()->data(controller->files()->index(2), DocumentFilesModel::IsImageRole).toBool(), true);
}

void TestDocumentsPage::pickerChangesFolder()
{
    makeFile("tickets", "t.png", 1);
    makeFile("sales_list", "sales_list_1.pdf", 1);
    DocumentsController *controller = open();
    QCOMPARE(names(controller->files()), QStringList{"t.png"});
    QObject *picker = item("folderPicker");
    // Emits the picker's signal as a choice by the user would. Index 1 has to be "sales_list" in
    // documentFolders(), so reordering that list changes what this line selects.
    QVERIFY(QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 1)));
    QCOMPARE(controller->folder(), QString("sales_list"));
    QCOMPARE(names(controller->files()), QStringList{"sales_list_1.pdf"});
    // Emitting the signal doesn't move the picker's own index, so the new label shows that the
    // picker follows the controller's folder.
    QTRY_COMPARE(picker->property("displayText").toString(), QString("Sales List"));
    // A name outside the picker changes nothing.
    controller->selectFolder("../..");
    QCOMPARE(controller->folder(), QString("sales_list"));
}

void TestDocumentsPage::openFile()
{
    const QString path = makeFile("tickets", "t.png", 1);
    DocumentsController *controller = open();
    QObject *tile = item("fileTile");
    QVERIFY(tile);
    QVERIFY(QMetaObject::invokeMethod(tile, "clicked"));
    // The opener receives one local-file URL with the absolute path.
    QCOMPARE(opener_->opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    QCOMPARE(snackbars_->count(), 0);
    // From here the opener reports failure. The count was 0 just before, so the one message below
    // belongs to this second opening.
    opener_->result = false;
    controller->openDocument(QFileInfo(path).absoluteFilePath());
    QCOMPARE(snackbars_->count(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
}

void TestDocumentsPage::deleteAfterConfirmation()
{
    makeFile("tickets", "keep.png", 5);
    // The controller holds absolute paths, and the comparison with pendingDeletion() is by text,
    // so the path is made absolute here.
    const QString gone = QFileInfo(makeFile("tickets", "gone.png", 1)).absoluteFilePath();
    DocumentsController *controller = open();
    QObject *dialog = item("deleteDialog");
    QVERIFY(dialog);
    QVERIFY(QMetaObject::invokeMethod(item("deleteButton"), "clicked"));   // the first tile: newest
    // `opened` turns true once the dialog has finished appearing, and `visible` turns false once
    // it has finished closing. Both are waited for because transitions take time.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(controller->pendingDeletion(), gone);
    // Cancel leaves file and list as they were.
    QVERIFY(QMetaObject::invokeMethod(find(dialog->property("footer").value<QObject *>(), "cancelDeleteButton"), "clicked"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(QFileInfo::exists(gone));
    // The cancelled file is still listed first, so the next click on the delete button asks about
    // the same file.
    QCOMPARE(names(controller->files()), (QStringList{"gone.png", "keep.png"}));
    // Confirmed: the dialog closes, the file and its tile are gone.
    QVERIFY(QMetaObject::invokeMethod(item("deleteButton"), "clicked"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(QMetaObject::invokeMethod(find(dialog->property("footer").value<QObject *>(), "confirmDeleteButton"), "clicked"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(names(controller->files()), QStringList{"keep.png"});
}

void TestDocumentsPage::failedDeletion()
{
    const QString path = QFileInfo(makeFile("tickets", "t.png", 1)).absoluteFilePath();
    DocumentsController *controller = open();
    // Goes to the controller directly, without the dialog. The file is removed only after open(),
    // so it is still in the list when its deletion fails.
    controller->confirmDeleteDocument(path);
    QFile::remove(path);   // another program got there first
    QVERIFY(!controller->deleteDocument());
    QCOMPARE(snackbars_->count(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
    // The confirmation stays for its file.
    QCOMPARE(controller->pendingDeletion(), path);
    // A path the screen did not list is never deleted.
    const QString other = folder_->file("shop.tolvane");
    // The database file really exists, so the refusal can't come from a missing file; it was
    // simply not in the list.
    controller->confirmDeleteDocument(other);
    QVERIFY(!controller->deleteDocument());
    QVERIFY(QFileInfo::exists(other));
}

void TestDocumentsPage::importButton()
{
    open();
    QVERIFY(QMetaObject::invokeMethod(item("importButton"), "clicked"));
    Router &router = registry().find<Router>();
    QCOMPARE(router.currentRoute(), QString("/importdoc"));
    // A depth of 1 means the import screen replaced the documents screen and was not put on top of
    // it.
    QCOMPARE(router.depth(), 1);
}

void TestDocumentsPage::screen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::newRow("1280 en") << 1280 << "en";
    QTest::newRow("700 en") << 700 << "en";
    QTest::newRow("1280 ar") << 1280 << "ar";
    QTest::newRow("700 ar") << 700 << "ar";
}

void TestDocumentsPage::screen()
{
    QFETCH(int, width);
    QFETCH(QString, language);
    // init() started in English, so the changed setting takes effect through loadLanguage(). This
    // happens before the screen is opened.
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    makeFile("sales_invoice", "F-12_2025_20250314_093015.pdf", 1);
    makeFile("sales_invoice", "F-11_2025_20250313_120000.pdf", 60);
    window_->resize(width, 800);
    open({{"folder", "sales_invoice"}});
    auto *body = qobject_cast<QQuickItem *>(item("documentsBody"));
    // The body leaves 32 pixels beside it and stops growing at 1000: a width of 1280 gives 1000,
    // and 700 gives 668.
    QTRY_COMPARE(int(body->width()), std::min(1000, width - 32));
    QTRY_COMPARE(item("fileList")->property("count").toInt(), 2);

    // Without a screenshot folder the test ends here, with the layout already checked.
    if (PageTest::screenshotDir().isEmpty())
        return;
    page_->screenshot(QStringLiteral("documents_%1_%2").arg(width).arg(language));
    // The delete dialog is captured at the narrow width alone, so its file name needs the language
    // but no width.
    if (width == 700) {
        QVERIFY(QMetaObject::invokeMethod(item("deleteButton"), "clicked"));
        QTRY_VERIFY(item("deleteDialog")->property("opened").toBool());
        page_->screenshot("documents_delete_" + language);
    }
}

// A real window needs a GUI application, which QTEST_MAIN creates when Qt Gui is linked.
QTEST_MAIN(TestDocumentsPage)
#include "tst_documentspage.moc"
