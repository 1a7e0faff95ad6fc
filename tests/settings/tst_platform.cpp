// The real platform layers of the settings screen: Qt Quick's file dialog over a window, the
// share that copies a file where the user chose, and the URL opener.
#include "app/core/apptranslations.h"
#include "platform/filedialogs.h"
#include "platform/share.h"
#include "platform/urlopener.h"
#include "tests/support/fakeplatform.h"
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
    void initTestCase()
    {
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

private:
    AppTranslations translations_;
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
    engine.loadData("import QtQuick\nWindow { width: 800; height: 600; visible: true }");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();

    auto dialogs = makeSystemFileDialogs();
    std::optional<std::optional<QString>> answer;
    auto done = [&](const std::optional<QString> &path) { answer = path; };
    if (save)
        dialogs->pickFileToSave("Tolvane database backup", "tolvane_db.tolvane", done);
    else
        dialogs->pickFileToOpen("Choose your company logo", {"png", "jpg"}, done);
    QObject *dialog = window->findChild<QObject *>("tolvaneFileDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QString shots = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QGuiApplication::platformName() != "offscreen") {
        QDir().mkpath(shots);
        QTest::qWait(300);
        QVERIFY(window->grabWindow().save(shots + (save ? "/dialog_save.png" : "/dialog_open.png")));
    }
    if (save) {
        QCOMPARE(dialog->property("title").toString(), QString("Tolvane database backup"));
        QCOMPARE(dialog->property("acceptLabel").toString(), QString("Save"));
    } else {
        QCOMPARE(dialog->property("title").toString(), QString("Choose your company logo"));
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList{"Images (*.png *.jpg)"});
    }
    QVERIFY(!answer);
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
        QCOMPARE(properties.value("fileMode").toInt(), 2);
        QCOMPARE(properties.value("selectedFile").toUrl(), QUrl::fromLocalFile(expected + "/tolvane_db.tolvane"));
    } else {
        properties = openDialogProperties("Choose", extensions);
        QCOMPARE(properties.value("fileMode").toInt(), 0);
        const QStringList filters = properties.value("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        QVERIFY(!filters.first().contains("Choose"));
        for (const QString &extension : extensions)
            QVERIFY(filters.first().contains("*." + extension));
    }
    QCOMPARE(properties.value("currentFolder").toUrl(), QUrl::fromLocalFile(expected));
    QCOMPARE(properties.value("acceptLabel").toString(), acceptLabel);
    QCOMPARE(properties.value("title").toString(),
             extensions.isEmpty() ? QString("Tolvane database backup") : QString("Choose"));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
