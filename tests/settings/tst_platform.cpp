// The real platform layers of the settings screen: Qt Quick's file dialog over a window, the
// share that copies a file where the user chose, and the URL opener.
#include "platform/filedialogs.h"
#include "platform/share.h"
#include "platform/urlopener.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/testfolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void urlOpenerHandsTheUrlOn();
    void shareCopiesWhereTheUserChose_data();
    void shareCopiesWhereTheUserChose();
    void copyOntoItselfKeepsTheFile();
    void fileDialogShowsAndCancels();
};

void TestPlatform::urlOpenerHandsTheUrlOn()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("tolvanetest", &catcher, "open");
    auto opener = makeSystemUrlOpener();
    const QUrl url("tolvanetest://host/manual.php?lang=fr%26x");
    QVERIFY(opener->openUrl(url));
    QCOMPARE(catcher.urls, QList<QUrl>{url});
    QVERIFY(!opener->openUrl(QUrl()));
    QDesktopServices::unsetUrlHandler("tolvanetest");
}

void TestPlatform::shareCopiesWhereTheUserChose_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("targetExists");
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
    QVERIFY(writeFile(source, QByteArray(3 << 20, 'x') + "end"));
    const QString target = folder.file("backup.tolvane");
    if (targetExists)
        QVERIFY(writeFile(target, "old"));

    FakeFileDialogs dialogs;
    dialogs.answers.push_back(chosen ? std::optional<QString>(target) : std::nullopt);
    auto share = makeSystemShare(dialogs);
    std::optional<Share::Outcome> answer;
    share->shareFile(source, "Tolvane database backup", [&](Share::Outcome o) { answer = o; });
    QVERIFY(answer);
    QCOMPARE(int(*answer), outcome);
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
    QVERIFY(copyFileReplacing(file, file));
    QCOMPARE(readFile(file), QByteArray("data"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Copy failed: cannot read"));
    QVERIFY(!copyFileReplacing(folder.file("missing"), folder.file("b")));
    QVERIFY(!QFile::exists(folder.file("b")));
}

// The answer of a real pick comes from Qt's own dialog; what this checks is that the dialog
// shows over the window as asked and that giving up answers nothing.
void TestPlatform::fileDialogShowsAndCancels()
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 800; height: 600; visible: true }");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();

    auto dialogs = makeSystemFileDialogs();
    std::optional<std::optional<QString>> answer;
    dialogs->pickFileToOpen("Choose your company logo", {"png", "jpg"},
                            [&](const std::optional<QString> &path) { answer = path; });
    QObject *dialog = window->findChild<QObject *>("tolvaneFileDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), QString("Choose your company logo"));
    QCOMPARE(dialog->property("nameFilters").toStringList(),
             QStringList{"Choose your company logo (*.png *.jpg)"});
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(!answer);
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, std::optional<QString>());
    // The dialog is gone once it answered.
    QTRY_VERIFY(!window->findChild<QObject *>("tolvaneFileDialog"));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
