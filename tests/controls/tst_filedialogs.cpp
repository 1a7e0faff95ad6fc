// The system file dialogs list only the kinds of file they are asked for: the filter each is
// handed, and what Qt's own dialog then shows of a folder holding a ZIP, a CSV and a picture.
#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "tests/support/quickfiledialog.h"
#include "tests/support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Every object under `root` whose class is `className`.
void collect(QObject *root, const char *className, QList<QObject *> &out)
{
    if (!root)
        return;
    // An exact match on the C++ class name, so an object of a derived class is passed over.
    if (qstrcmp(root->metaObject()->className(), className) == 0)
        out << root;
    for (QObject *child : root->children())
        collect(child, className, out);
    // Visual children are walked as well because an item's parent item need not be its QObject
    // parent. An object reachable both ways is added twice, so the result answers "is there one"
    // and "give me one", not "how many".
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            collect(child, className, out);
    }
}

// The names a folder model lists, in order.
QStringList fileNames(QObject *model)
{
    QStringList names;
    const int count = model->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QVariant name;
        // The call is resolved by name at run time, so the argument types have to fit the model's
        // method. If it fails, `name` stays invalid and an empty string joins the list, which
        // makes the caller's comparison fail.
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariant, name), Q_ARG(int, i),
                                  Q_ARG(QString, QStringLiteral("fileName")));
        names << name.toString();
    }
    return names;
}

} // namespace

// Each test takes its rows from the `_data` slot of the same name: Qt Test pairs them by that
// suffix and runs the test once per row.
class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; this
    // slot runs ahead of all the tests.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void filterOfEachKind_data();
    void filterOfEachKind();
    void dialogListsOnlyTheAskedKind_data();
    void dialogListsOnlyTheAskedKind();
    void chosenPath_data();
    void chosenPath();
    void extensionAdded_data();
    void extensionAdded();
};

void TestFileDialogs::filterOfEachKind_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("zip") << QStringList{"zip"} << QStringList{"ZIP (*.zip)"};
    QTest::newRow("csv") << QStringList{"csv"} << QStringList{"CSV (*.csv)"};
    QTest::newRow("database") << QStringList{"tolvane"} << QStringList{"TOLVANE (*.tolvane)"};
    // Several extensions make one filter with the patterns separated by spaces, so the expected
    // list still has a single entry.
    QTest::newRow("pictures") << QStringList{"png", "jpg", "jpeg", "gif", "webp"}
                              << QStringList{"Images (*.png *.jpg *.jpeg *.gif *.webp)"};
}

// Looks only at the property map built for a dialog; no window or dialog is opened.
void TestFileDialogs::filterOfEachKind()
{
    QFETCH(QStringList, extensions);
    QFETCH(QStringList, filters);
    TestFolder folder;
    const QVariantMap properties = openDialogProperties(QStringLiteral("Choose"), extensions);
    QCOMPARE(properties.value("nameFilters").toStringList(), filters);
    QCOMPARE(properties.value("title").toString(), QStringLiteral("Choose"));
}

void TestFileDialogs::dialogListsOnlyTheAskedKind_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("zip picker") << QStringList{"zip"} << QStringList{"catalogue.zip"};
    QTest::newRow("csv picker") << QStringList{"csv"} << QStringList{"products.csv"};
    QTest::newRow("database picker") << QStringList{"tolvane"} << QStringList{"backup.tolvane"};
}

void TestFileDialogs::dialogListsOnlyTheAskedKind()
{
    QFETCH(QStringList, extensions);
    QFETCH(QStringList, listed);
    TestFolder folder;
    QVERIFY(QDir().mkpath(folders::documents()));
    // One file for each row plus notes.txt, which no row asks for: every picker has to hide three
    // of the four.
    for (const char *name : {"catalogue.zip", "products.csv", "backup.tolvane", "notes.txt"}) {
        QFile file(folders::documents() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = showDialogWindow(engine);
    QVERIFY(window);

    auto dialogs = makeSystemFileDialogs();
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // path. A cancelled dialog therefore ends as a set outer value holding an empty inner one.
    std::optional<std::optional<QString>> answer;
    dialogs->pickFileToOpen(QStringLiteral("Choose"), extensions, [&](const std::optional<QString> &path) { answer = path; });
    QObject *dialog = window->findChild<QObject *>(QStringLiteral("tolvaneFileDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());

    // The folder the dialog shows, read from the model of its file list.
    QList<QObject *> models;
    // The macro evaluates this repeatedly until it holds, so the list is cleared on each try to
    // keep out finds from an earlier pass. The extra parentheses keep the commas from splitting
    // the macro's argument.
    QTRY_VERIFY((models.clear(), collect(window, "QQuickFolderListModel", models), !models.isEmpty()));
    QObject *model = models.first();
    // The folder is awaited before the names, so that the names compared belong to the documents
    // folder. Both checks poll, since the model fills while events are processed.
    QTRY_COMPARE(model->property("folder").toUrl(), QUrl::fromLocalFile(folders::documents()));
    QTRY_COMPARE(fileNames(model), listed);
    // Cancels the dialog by its method name; the callback must then report that no file was
    // chosen.
    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(answer.has_value());
    QVERIFY(!answer->has_value());
}

// What an accepted dialog hands back: Qt's own dialog gives a typed name as a bare path.
void TestFileDialogs::chosenPath_data()
{
    QTest::addColumn<QUrl>("selected");
    QTest::addColumn<QString>("path");   // empty: no local file
    const QUrl folder = QUrl::fromLocalFile("/home/shop/Documents");
    QTest::newRow("file URL") << QUrl::fromLocalFile("/home/shop/Documents/a.tolvane") << "/home/shop/Documents/a.tolvane";
    // Without a scheme this is not a local file URL, and QUrl::toLocalFile() would give an empty
    // string for it.
    QTest::newRow("bare path, as typed") << QUrl("/home/shop/Documents/backup2.tolvane")
                                         << "/home/shop/Documents/backup2.tolvane";
    QTest::newRow("bare name") << QUrl("backup2.tolvane") << "/home/shop/Documents/backup2.tolvane";
    // Resolved against the folder and tidied: "old/.." cancels out, leaving kept/b.png below
    // Documents.
    QTest::newRow("name in a sub-folder") << QUrl("old/../kept/b.png") << "/home/shop/Documents/kept/b.png";
    QTest::newRow("space in the name") << QUrl::fromLocalFile("/home/shop/Documents/my backup.tolvane")
                                       << "/home/shop/Documents/my backup.tolvane";
    // QUrl takes the "#" as the start of a fragment, so its path ends at "shop " and the rest, "?"
    // included, lies in the fragment. The whole typed name must still come back.
    QTest::newRow("signs a URL reads") << QUrl("/home/shop/Documents/shop #2, 50% ?.tolvane")
                                       << "/home/shop/Documents/shop #2, 50% ?.tolvane";
    QTest::newRow("another machine") << QUrl("https://example.invalid/a.tolvane") << "";
    // An empty URL must give an empty path, not the folder it would be resolved against.
    QTest::newRow("nothing") << QUrl() << "";
}

void TestFileDialogs::chosenPath()
{
    QFETCH(QUrl, selected);
    QFETCH(QString, path);
    QCOMPARE(chosenFilePath(selected, QUrl::fromLocalFile("/home/shop/Documents")), path);
}

void TestFileDialogs::extensionAdded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("result");
    QTest::newRow("missing") << "/d/backup2" << "tolvane" << "/d/backup2.tolvane";
    QTest::newRow("there") << "/d/backup2.tolvane" << "tolvane" << "/d/backup2.tolvane";
    // The ending is compared without regard to case, and the path keeps its capitals.
    QTest::newRow("there in capitals") << "/d/B.TOLVANE" << "tolvane" << "/d/B.TOLVANE";
    // A different ending is kept and the extension appended after it, so ".v2" is not lost.
    QTest::newRow("another one") << "/d/ticket.v2" << "png" << "/d/ticket.v2.png";
    QTest::newRow("the name ends in it without a dot") << "/d/mytolvane" << "tolvane" << "/d/mytolvane.tolvane";
    // With no extension asked for, not even a dot is added.
    QTest::newRow("none expected") << "/d/notes" << "" << "/d/notes";
}

void TestFileDialogs::extensionAdded()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, result);
    QCOMPARE(withExtension(path, extension), result);
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
