// Writes on a full disk: a small tmpfs is mounted for the test (it needs root, as CI has) and
// filled, then the settings box, a demo load and a backup copy are written onto it. Each must
// keep the old file whole, leave no empty file behind and report the failure.

#include "app/core/settingskeys.h"
#include "app/core/storageservice.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/demostores.h"
#include "database/firstrun.h"
#include "platform/share.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/testfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A file that is missing or cannot be opened gives an empty array, the same as an empty file. A
// test that compares contents should therefore first know that they are not empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the program started, ended by itself within 20 seconds and returned 0. A program
// that cannot be started makes waitForFinished return false.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

// Two places are in play: folder_ on the ordinary disk and mount_ on the small one. Each test
// prepares its files first, then calls fill(), then tries the write that has to fail.
class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void settingsBoxKeepsItsValues();
    void demoLoadLeavesNoEmptyPictures();
    void backupCopyKeepsTheOldFile();

private:
    // Fills the small filesystem until fewer than `leave` bytes are free.
    void fill(qint64 leave = 2048);
    QString onDisk(const QString &name) const { return QDir(mount_->path()).filePath(name); }

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<QTemporaryDir> mount_;
    bool mounted_ = false;
};

void TestFullDisk::init()
{
    folder_ = std::make_unique<TestFolder>();
    // Skipping here skips the test function, but cleanup() still runs. mounted_ is then false, so
    // nothing is unmounted.
    if (geteuid() != 0)
        QSKIP("mounting a small filesystem needs root (CI runs as root)");
    mount_ = std::make_unique<QTemporaryDir>();
    QVERIFY(mount_->isValid());
    if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=512k"), QStringLiteral("tmpfs"), mount_->path()}))
        QSKIP("this machine refuses to mount a tmpfs");
    mounted_ = true;
}

void TestFullDisk::cleanup()
{
    // Unmounted before mount_ is reset, because the temporary folder removes itself and a folder
    // that is still a mount point cannot be removed.
    if (mounted_)
        QVERIFY(run(QStringLiteral("umount"), {mount_->path()}));
    mounted_ = false;
    mount_.reset();
    folder_.reset();
}

void TestFullDisk::fill(qint64 leave)
{
    QFile filler(onDisk(QStringLiteral("filler")));
    // Unbuffered, so that a full disk shows in the result of write() and not later, when a buffer
    // is flushed.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'f');
    // A short write or -1 means that the disk is full and ends the loop.
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    // Give back a little: small writes still fit, whole files no longer do.
    QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - leave)));
}

void TestFullDisk::settingsBoxKeepsItsValues()
{
    FakeCredentialStore store;
    const QString support = onDisk(QStringLiteral("support"));
    StorageService service(store, support);
    service.initStorage();
    QVERIFY(service.writeValue(keys::businessName, QStringLiteral("Corner Shop")));
    const QByteArray box = bytesOf(service.boxPath());
    QVERIFY(!box.isEmpty());

    fill();
    // The warning is also required: Qt Test fails the test if an expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
    QVERIFY(!service.writeValue(keys::address, QString(64 * 1024, QLatin1Char('a'))));
    QCOMPARE(bytesOf(service.boxPath()), box);
    // The refused value must not linger in memory either, or the service would report something
    // the file does not hold.
    QCOMPARE(service.readValue(keys::address), std::nullopt);

    // A second service on the same folder has to read the box from disk, which proves that the old
    // file is still usable.
    StorageService reopened(store, support);
    reopened.initStorage();
    QCOMPARE(reopened.readValue(keys::businessName), QStringLiteral("Corner Shop"));
}

void TestFullDisk::demoLoadLeavesNoEmptyPictures()
{
    // The database is on the ordinary disk, so only the pictures meet the full one.
    AppDatabase db(openFileConnection(folder_->file(QStringLiteral("shop.tolvane"))));
    insertDefaultRows(db, QStringLiteral("owner@shop.test"), QStringLiteral("Owner"), QString(64, 'a'));
    const auto before = db.activeProducts().size();
    const QString demo = onDisk(QStringLiteral("demo"));
    QVERIFY(QDir().mkpath(demo));

    // Leaves more room than the other tests, so some files may fit before one fails.
    fill(16 * 1024);
    const Notice notice = loadDemoStore(db, electronicsStore(), demo);
    QVERIFY(!notice.ok);
    QCOMPARE(notice.title, QStringLiteral("Error"));
    QVERIFY2(notice.message.startsWith(QStringLiteral("Cannot write")), qPrintable(notice.message));
    QCOMPARE(db.activeProducts().size(), before);
    QDirIterator pictures(demo, QDir::Files);
    // Pictures that were written may stay, as long as they are not empty. An empty folder passes
    // too.
    while (pictures.hasNext()) {
        const QString picture = pictures.next();
        QVERIFY2(QFileInfo(picture).size() > 0, qPrintable(picture));
    }
}

void TestFullDisk::backupCopyKeepsTheOldFile()
{
    const QString source = folder_->file(QStringLiteral("shop.tolvane"));
    QFile big(source);
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 256 KiB would fit on the empty 512 KiB disk, so it is the filler that makes the copy fail.
    big.write(QByteArray(256 * 1024, 'd'));
    big.close();
    const QString target = onDisk(QStringLiteral("backup.tolvane"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the backup of yesterday");
    old.close();

    fill();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Copy failed: cannot write")));
    QVERIFY(!copyFileReplacing(source, target));
    // The old backup is compared byte for byte, so a target that was cut short or partly
    // overwritten would fail here.
    QCOMPARE(bytesOf(target), QByteArray("the backup of yesterday"));
}

// Needs no display: only a core application is created, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
