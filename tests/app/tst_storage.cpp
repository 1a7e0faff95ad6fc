/*
 * Drives StorageService against a fake credential store and a temporary folder, and checks what
 * lands in each. The state under test is split in two: the salt and the key are credential
 * entries, while the values sit sealed in the box file "sb". A typical test opens a service with
 * initStorage, changes values, then opens another service over the same store and folder to see
 * what was really saved. Other tests damage, withhold or block one of the halves, then check that
 * the service recovers or refuses without losing data. A fresh folder is made before every test
 * function.
 */
#include "app/core/securebox.h"
#include "app/core/settingskeys.h"
#include "app/core/storageservice.h"
#include "tests/support/fakecredentialstore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/folders.h"
#include <QTemporaryDir>
#include <QtTest>

using namespace tolvane;

namespace {

// A missing or unreadable file gives an empty array, just like an empty file, so a test that needs
// the file to exist has to check for that separately.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Creates the file or replaces its whole content. A failed check here returns from this helper
// only: the failure is recorded, but the calling test goes on.
void setFileBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Names only, without the folder, and sorted, so callers join them with the folder's path before
// opening a file.
QStringList movedAsideFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("sb.unreadable-*")}, QDir::Files, QDir::Name);
}

// Collects every log line, to show that no secret or value reaches the log.
QStringList *capturedLog = nullptr;
// Qt takes a plain function as message handler, so the target list has to be reached through the
// global pointer above.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (capturedLog)
        capturedLog->append(msg);
}

// Captures the log for the length of a scope and restores the old handler even when a failed check
// returns early. Messages are not passed on meanwhile. Only one capture may exist at a time,
// because the pointer is shared.
struct LogCapture
{
    QStringList lines;
    QtMessageHandler previous;
    // The pointer is set before the handler is installed, and the destructor undoes this in
    // reverse, so the handler is not active without a list to fill.
    LogCapture() { capturedLog = &lines; previous = qInstallMessageHandler(captureMessage); }
    ~LogCapture() { qInstallMessageHandler(previous); capturedLog = nullptr; }
};

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstStartWritesSaltThenKey();
    void secondStartReadsBackWithoutRewriting();
    void entryNameDependsOnSalt();
    void absentEmptyAndRemovedValues();
    void unusableStoredKey_data();
    void unusableStoredKey();
    void unreachableCredentialStore();
    void unreadableBoxIsMovedAside_data();
    void unreadableBoxIsMovedAside();
    void boxWithoutItsKeyIsNoFirstStart_data();
    void boxWithoutItsKeyIsNoFirstStart();
    void leftoverWritesAreRemoved();
    void fileHoldsNoKeyOrValue();
    void failedWriteKeepsPreviousState();
    void severalKeysInOneWrite();
    void defaultSupportFolder();

private:
    // init() assigns a new folder for each test function, which deletes the previous one with its
    // content.
    std::unique_ptr<QTemporaryDir> dir_;
    QString boxFile() const { return QDir(dir_->path()).filePath(QStringLiteral("sb")); }
};

void TestStorage::initTestCase()
{
    // Test mode moves the QStandardPaths locations away from the user's own. That matters for
    // defaultSupportFolder, where the service is given no folder.
    QStandardPaths::setTestModeEnabled(true);
}

void TestStorage::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Pins down the stored formats too, since later starts have to decode what the first one wrote.
void TestStorage::firstStartWritesSaltThenKey()
{
    FakeCredentialStore store;
    StorageService service(store, dir_->path());
    service.initStorage();
    QVERIFY(service.isOpen());

    const QString salt = store.entries().value(credentialEntries::deviceSalt);
    const QString entry = StorageService::secureKeyEntryName(salt);
    // The order is fixed: the key's entry name is derived from the salt, so the salt is stored
    // first.
    QCOMPARE(store.writes(), QStringList({credentialEntries::deviceSalt, entry}));
    QCOMPARE(store.entries().size(), 2);

    QCOMPARE(salt.size(), 44);
    // 32 bytes are 10 groups of 3 and 2 left over, so the 44 characters end in exactly one "=".
    QVERIFY(salt.endsWith(QLatin1Char('=')));
    // Without the abort option, fromBase64 skips invalid characters and a malformed salt could
    // still decode.
    const auto saltBytes = QByteArray::fromBase64Encoding(
        salt.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(saltBytes);
    QCOMPARE(saltBytes.decoded.size(), 32);

    const QString key = store.entries().value(entry);
    QCOMPARE(key.size(), 44);
    QVERIFY(key.endsWith(QLatin1Char('=')));
    const auto keyBytes = QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(keyBytes);
    QCOMPARE(keyBytes.decoded.size(), 32);
    // "-" and "_" exist only in the URL-safe alphabet. The salt uses that one, while the key uses
    // standard base64.
    QVERIFY(!key.contains(QLatin1Char('-')) && !key.contains(QLatin1Char('_')));
}

void TestStorage::secondStartReadsBackWithoutRewriting()
{
    FakeCredentialStore store;
    {
        StorageService first(store, dir_->path());
        first.initStorage();
        QVERIFY(first.writeValue(keys::businessName, QStringLiteral("Épicerie Ñandú 商店")));
        QVERIFY(first.writeValue(keys::tax, QStringLiteral("20")));
    }
    const auto entriesBefore = store.entries();
    // Forgets the first start's writes, so whatever is recorded from here on comes from the second
    // start.
    store.clearWrites();

    StorageService second(store, dir_->path());
    second.initStorage();
    QVERIFY(store.writes().isEmpty());
    QCOMPARE(store.entries(), entriesBefore);

    // The database reads its file name through this interface.
    Settings &reader = second;
    QCOMPARE(reader.readValue(keys::businessName), QStringLiteral("Épicerie Ñandú 商店"));
    QCOMPARE(reader.readValue(keys::tax), QStringLiteral("20"));
    // A key that was never written reads as absent, not as an empty string.
    QCOMPARE(reader.readValue(keys::db), std::nullopt);
}

void TestStorage::entryNameDependsOnSalt()
{
    const QString prefix = StorageService::appKeyPrefix();
    QCOMPARE(prefix.size(), 9);
    // The prefix is part of the entry name, so it has to be the same on every call or a stored key
    // could not be found again.
    QCOMPARE(StorageService::appKeyPrefix(), prefix);

    const QString saltA = QString::fromLatin1(QByteArray(32, 'a').toBase64(QByteArray::Base64UrlEncoding));
    const QString saltB = QString::fromLatin1(QByteArray(32, 'b').toBase64(QByteArray::Base64UrlEncoding));
    const QString nameA = StorageService::secureKeyEntryName(saltA);
    QCOMPARE(StorageService::secureKeyEntryName(saltA), nameA);
    QVERIFY(StorageService::secureKeyEntryName(saltB) != nameA);

    const auto decoded = QByteArray::fromBase64Encoding(
        nameA.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    // The entry name is the base64url form of prefix, colon and salt: 9 + 1 + 44 = 54 bytes, or 72
    // characters without padding.
    QCOMPARE(QString::fromUtf8(*decoded), prefix + QLatin1Char(':') + saltA);

    // Two devices: two fresh salts, two different entries.
    FakeCredentialStore storeA, storeB;
    QTemporaryDir dirB;
    StorageService deviceA(storeA, dir_->path());
    StorageService deviceB(storeB, dirB.path());
    deviceA.initStorage();
    deviceB.initStorage();
    // Index 0 is the salt and index 1 the key entry, following the write order checked in
    // firstStartWritesSaltThenKey.
    QVERIFY(storeA.writes().at(1) != storeB.writes().at(1));
}

void TestStorage::absentEmptyAndRemovedValues()
{
    FakeCredentialStore store;
    StorageService service(store, dir_->path());
    service.initStorage();

    QCOMPARE(service.readValue(keys::lang), std::nullopt);
    QVERIFY(service.removeValue(keys::lang));             // removing an absent key is no error
    QVERIFY(service.writeValue(keys::lang, QString()));
    // This compares with a present but empty string, so a result of std::nullopt would fail.
    QCOMPARE(service.readValue(keys::lang), QString());
    QVERIFY(service.writeValue(keys::lang, QStringLiteral("ar")));
    QCOMPARE(service.readValue(keys::lang), QStringLiteral("ar"));
    QVERIFY(service.writeValue(keys::lang, QStringLiteral("fr")));
    QCOMPARE(service.readValue(keys::lang), QStringLiteral("fr"));
    QVERIFY(service.writeValue(keys::roleId, QStringLiteral("1")));
    QCOMPARE(service.readValue(keys::creatorRoleId), std::nullopt); // similar keys stay distinct
    QVERIFY(service.removeValue(keys::lang));
    QCOMPARE(service.readValue(keys::lang), std::nullopt);

    // Removal and empty values survive a restart.
    StorageService again(store, dir_->path());
    // The first service is still alive here, so this passes only if each change was saved when it
    // was made and not on destruction.
    again.initStorage();
    QCOMPARE(again.readValue(keys::lang), std::nullopt);
    QCOMPARE(again.readValue(keys::roleId), QStringLiteral("1"));
}

void TestStorage::unusableStoredKey_data()
{
    QTest::addColumn<QString>("keyText");
    QTest::newRow("16 bytes") << QString::fromLatin1(QByteArray(16, '\x5a').toBase64());
    // 33 bytes also encode to 44 characters, the same as a good 32-byte key, so a check of the
    // text length alone would let this row through.
    QTest::newRow("33 bytes") << QString::fromLatin1(QByteArray(33, '\x5a').toBase64());
    QTest::newRow("not base64") << QStringLiteral("this is not base64!");
    // The entry exists but is empty, which must count as a bad key and not as a missing one.
    QTest::newRow("empty") << QString();
}

// A salt and a bad key together look like an existing installation. The start must stop there:
// replacing the key would make the earlier box unreadable for good.
void TestStorage::unusableStoredKey()
{
    QFETCH(QString, keyText);
    FakeCredentialStore store;
    const QString salt = QString::fromLatin1(QByteArray(32, 's').toBase64(QByteArray::Base64UrlEncoding));
    store.preset(credentialEntries::deviceSalt, salt);
    store.preset(StorageService::secureKeyEntryName(salt), keyText);
    const QByteArray oldBox = QByteArrayLiteral("an earlier box");
    setFileBytes(boxFile(), oldBox);
    const auto entriesBefore = store.entries();

    StorageService service(store, dir_->path());
    QVERIFY_THROWS_EXCEPTION(StorageError, service.initStorage());
    QVERIFY(!service.isOpen());
    QCOMPARE(store.entries(), entriesBefore);
    // Presetting entries must not count as writing them, so an empty list shows that the service
    // stored nothing itself.
    QVERIFY(store.writes().isEmpty());
    QCOMPARE(fileBytes(boxFile()), oldBox);
    QVERIFY(movedAsideFiles(dir_->path()).isEmpty());

    // While the service is closed, reads give nothing and changes return false, without an
    // exception.
    QCOMPARE(service.readValue(keys::email), std::nullopt);
    QVERIFY(!service.writeValue(keys::email, QStringLiteral("a@b.c")));
    QVERIFY(!service.removeValue(keys::email));
    QCOMPARE(fileBytes(boxFile()), oldBox);
}

void TestStorage::unreachableCredentialStore()
{
    FakeCredentialStore store;
    store.setUnreachable(true);
    StorageService service(store, dir_->path());
    QVERIFY_THROWS_EXCEPTION(StorageError, service.initStorage());
    QVERIFY(!service.isOpen());
    QCOMPARE(service.readValue(keys::lang), std::nullopt);
    QVERIFY(!service.writeValue(keys::lang, QStringLiteral("en")));
    QVERIFY(!QFile::exists(boxFile()));

    // The store is reached once more: the service opens normally.
    store.setUnreachable(false);
    // A failed start does not spoil the object; initStorage may be called again on the same
    // service.
    service.initStorage();
    QVERIFY(service.writeValue(keys::lang, QStringLiteral("en")));
    QCOMPARE(service.readValue(keys::lang), QStringLiteral("en"));
}

void TestStorage::unreadableBoxIsMovedAside_data()
{
    // Each row only names a kind of damage; the test turns the name into a change to the file or
    // to the key entry.
    QTest::addColumn<QString>("damage");
    QTest::newRow("ciphertext byte flipped") << QStringLiteral("cipher");
    QTest::newRow("tag byte flipped") << QStringLiteral("tag");
    QTest::newRow("nonce byte flipped") << QStringLiteral("nonce");
    QTest::newRow("header changed") << QStringLiteral("header");
    QTest::newRow("truncated") << QStringLiteral("truncate");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("key entry changed") << QStringLiteral("otherkey");
}

void TestStorage::unreadableBoxIsMovedAside()
{
    QFETCH(QString, damage);
    FakeCredentialStore store;
    {
        StorageService first(store, dir_->path());
        first.initStorage();
        QVERIFY(first.writeValue(keys::email, QStringLiteral("owner@example.com")));
    }
    const QString entry = StorageService::secureKeyEntryName(store.entries().value(credentialEntries::deviceSalt));
    QByteArray data = fileBytes(boxFile());
    // The offsets used below are 5 header bytes, 12 nonce bytes, the ciphertext and a 16-byte tag
    // at the end. More than 33 bytes means there is at least one ciphertext byte, so index 17 does
    // not fall in the tag.
    QVERIFY(data.size() > 5 + 12 + 16);
    // XOR with a nonzero mask always changes the byte, whatever its random value. The "otherkey"
    // row leaves the data alone and stores a different key of valid length, so the key itself is
    // accepted and only opening the box fails.
    if (damage == QLatin1String("cipher"))
        data[5 + 12] = char(data[5 + 12] ^ 0x01);
    else if (damage == QLatin1String("tag"))
        data[data.size() - 1] = char(data[data.size() - 1] ^ 0x80);
    else if (damage == QLatin1String("nonce"))
        data[5] = char(data[5] ^ 0x01);
    else if (damage == QLatin1String("header"))
        data[4] = char(data[4] + 1);
    else if (damage == QLatin1String("truncate"))
        data.chop(1);
    else if (damage == QLatin1String("empty"))
        data.clear();
    else if (damage == QLatin1String("otherkey"))
        store.preset(entry, QString::fromLatin1(QByteArray(32, '\x11').toBase64()));
    setFileBytes(boxFile(), data);

    StorageService second(store, dir_->path());
    // Has to be registered before initStorage logs the warning. It also makes the warning
    // compulsory: the test fails if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be opened with its key")));
    second.initStorage();
    QVERIFY(second.isOpen());
    QCOMPARE(second.readValue(keys::email), std::nullopt);

    // The unreadable file is kept byte for byte, not overwritten.
    const QStringList aside = movedAsideFiles(dir_->path());
    QCOMPARE(aside.size(), 1);
    // The suffix is a stamp of eight digits, an underscore and six digits, as in
    // "sb.unreadable-20260101_120000".
    QVERIFY(QRegularExpression(QStringLiteral("^sb\\.unreadable-\\d{8}_\\d{6}$")).match(aside.first()).hasMatch());
    QCOMPARE(fileBytes(QDir(dir_->path()).filePath(aside.first())), data);
    QCOMPARE(second.movedAsidePath(), QDir(dir_->path()).filePath(aside.first()));

    // The new box works and is the one opened next time.
    QVERIFY(second.writeValue(keys::email, QStringLiteral("new@example.com")));
    StorageService third(store, dir_->path());
    third.initStorage();
    QCOMPARE(third.readValue(keys::email), QStringLiteral("new@example.com"));
    // Still one file: the third start opened the new box and moved nothing aside.
    QCOMPARE(movedAsideFiles(dir_->path()).size(), 1);
}

void TestStorage::boxWithoutItsKeyIsNoFirstStart_data()
{
    QTest::addColumn<bool>("saltShown");
    QTest::newRow("salt and key not shown") << false;
    QTest::newRow("key not shown") << true;
}

// A locked keyring (or a dismissed prompt) shows no entries: with a box already there, the
// start stops and writes no new salt or key, which would make the box unreadable for good.
void TestStorage::boxWithoutItsKeyIsNoFirstStart()
{
    QFETCH(bool, saltShown);
    FakeCredentialStore store;
    {
        StorageService first(store, dir_->path());
        first.initStorage();
        QVERIFY(first.writeValue(keys::email, QStringLiteral("owner@example.com")));
    }
    const QString salt = store.entries().value(credentialEntries::deviceSalt);
    const QByteArray box = fileBytes(boxFile());
    // A separate store plays the locked keyring, while the first one keeps the real entries for
    // the unlocked start at the end.
    FakeCredentialStore locked;
    if (saltShown)
        locked.preset(credentialEntries::deviceSalt, salt);

    StorageService second(locked, dir_->path());
    // Caught by hand because the message is checked as well as the type; it should point the user
    // to a locked keyring.
    try {
        second.initStorage();
        QFAIL("opened a box without its key");
    } catch (const StorageError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("keyring locked")), error.what());
    }
    QVERIFY(!second.isOpen());
    QVERIFY(locked.writes().isEmpty());
    QCOMPARE(fileBytes(boxFile()), box);
    QVERIFY(movedAsideFiles(dir_->path()).isEmpty());

    // Unlocked again, the same box opens with everything in it.
    StorageService third(store, dir_->path());
    // Opening with the original entries proves that the refused start changed neither the box nor
    // what is needed to read it.
    third.initStorage();
    QCOMPARE(third.readValue(keys::email), QStringLiteral("owner@example.com"));
}

void TestStorage::leftoverWritesAreRemoved()
{
    FakeCredentialStore store;
    const QDir dir(dir_->path());
    // The three names differ only in their suffix: six mixed characters for an unfinished write,
    // the stamp of a box moved aside, and an ordinary five-letter word. Only the first may be
    // deleted, so the cleanup cannot simply match "sb.*".
    setFileBytes(dir.filePath(QStringLiteral("sb.Ab3xY9")), "half a box");
    setFileBytes(dir.filePath(QStringLiteral("sb.unreadable-20260101_120000")), "kept");
    setFileBytes(dir.filePath(QStringLiteral("sb.notes")), "not ours to judge");
    StorageService service(store, dir_->path());
    service.initStorage();
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sb.Ab3xY9"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sb.unreadable-20260101_120000"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sb.notes"))));
    // Removing a leftover is not the same as moving a box aside, so no path is reported.
    QVERIFY(service.movedAsidePath().isEmpty());
}

void TestStorage::fileHoldsNoKeyOrValue()
{
    FakeCredentialStore store;
    StorageService service(store, dir_->path());
    service.initStorage();
    const QList<std::pair<QString, QString>> written = {
        {keys::email, QStringLiteral("owner@example.com")},
        {keys::password, QStringLiteral("5e8d4429dcf0d91fefd5339ec971b1781d339b12122d5eebe1fdfa6b2e1a61e7")},
        {keys::businessName, QStringLiteral("Quincaillerie")},
        {keys::printerIp, QStringLiteral("192.168.1.100")},
    };
    for (const auto &[key, value] : written)
        QVERIFY(service.writeValue(key, value));

    const QByteArray data = fileBytes(boxFile());
    QVERIFY(!data.isEmpty());
    // Neither the group nor others may read or write the box; execute bits are not part of this
    // check.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(boxFile()) & others, QFileDevice::Permissions());
    for (const auto &[key, value] : written) {
        // Key names are searched for as well as values, since the names alone would tell what is
        // stored.
        for (const QString &text : {key, value}) {
            QVERIFY2(!data.contains(text.toUtf8()), qPrintable(text));
            // Looks for the text as raw UTF-16, Qt's own string form, at two bytes per unit:
            // "Quincaillerie" has 13 units, so 26 bytes are searched for.
            QVERIFY2(!data.contains(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)),
                     qPrintable(text));
            QVERIFY2(!data.contains(text.toUtf8().toBase64()), qPrintable(text));
        }
    }

    // The same content sealed again uses a fresh nonce.
    QVERIFY(service.writeValue(keys::email, QStringLiteral("owner@example.com")));
    const QByteArray again = fileBytes(boxFile());
    // Same content, same length: only the bytes may differ, beginning with the nonce at offsets 5
    // to 16. Reusing a nonce with the same key would break the encryption.
    QCOMPARE(again.size(), data.size());
    QVERIFY(again != data);
    QVERIFY(again.mid(5, 12) != data.mid(5, 12));
}

void TestStorage::failedWriteKeepsPreviousState()
{
    FakeCredentialStore store;
    StorageService service(store, dir_->path());
    service.initStorage();
    QVERIFY(service.writeValue(keys::currency, QStringLiteral("MAD")));
    QVERIFY(service.writeValue(keys::username, QStringLiteral("cashier")));

    // A folder where the box file should be: every save must fail.
    QVERIFY(QFile::remove(boxFile()));
    // mkpath creates "sb" itself as a folder with another one inside, so a finished file cannot be
    // put in its place.
    QVERIFY(QDir().mkpath(QDir(boxFile()).filePath(QStringLiteral("in-the-way"))));

    // Capturing starts after the setup, so the lines come from the failing calls below.
    LogCapture log;
    QVERIFY(!service.writeValue(keys::currency, QStringLiteral("SecretCurrencyValue")));
    // The failed write must not show in memory either: the service goes on returning the last
    // value it saved.
    QCOMPARE(service.readValue(keys::currency), QStringLiteral("MAD"));
    QVERIFY(!service.removeValue(keys::username));
    QCOMPARE(service.readValue(keys::username), QStringLiteral("cashier"));

    const QString salt = store.entries().value(credentialEntries::deviceSalt);
    const QString key = store.entries().value(StorageService::secureKeyEntryName(salt));
    // Something has to be logged, or the search for secrets below would pass without checking a
    // line.
    QVERIFY(!log.lines.isEmpty());
    for (const QString &line : std::as_const(log.lines)) {
        for (const QString &secret : {QStringLiteral("SecretCurrencyValue"), QStringLiteral("cashier"), salt, key})
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

void TestStorage::severalKeysInOneWrite()
{
    FakeCredentialStore store;
    {
        StorageService service(store, dir_->path());
        service.initStorage();
        QVERIFY(service.writeValues({{keys::businessName, QStringLiteral("Corner")}, {keys::tax, QStringLiteral("7.5")}}));
    }
    StorageService reopened(store, dir_->path());
    reopened.initStorage();
    QCOMPARE(reopened.readValue(keys::businessName), QStringLiteral("Corner"));
    QCOMPARE(reopened.readValue(keys::tax), QStringLiteral("7.5"));

    // All or nothing: a failed write leaves every key as it was.
    QVERIFY(QFile::remove(boxFile()));
    QVERIFY(QDir().mkpath(QDir(boxFile()).filePath(QStringLiteral("in-the-way"))));
    // One key already has a value and the other is new, so both kinds of rollback are covered: the
    // first keeps "Corner" and the second stays absent.
    QVERIFY(!reopened.writeValues({{keys::businessName, QStringLiteral("Other")}, {keys::address, QStringLiteral("Main St")}}));
    QCOMPARE(reopened.readValue(keys::businessName), QStringLiteral("Corner"));
    QCOMPARE(reopened.readValue(keys::address), std::nullopt);
}

void TestStorage::defaultSupportFolder()
{
    FakeCredentialStore store;
    // No folder is passed, so the service must choose the one that folders::support() returns.
    StorageService service(store);
    const QString dir = folders::support();
    QVERIFY(!dir.isEmpty());
    QCOMPARE(service.boxPath(), QDir(dir).filePath(QStringLiteral("sb")));
    // Clears a box left by an interrupted run. The fake store starts empty, so an old box without
    // its key would make initStorage throw, as in boxWithoutItsKeyIsNoFirstStart. The result is
    // ignored because there is usually nothing to remove.
    QFile::remove(service.boxPath());
    service.initStorage();
    QVERIFY(service.writeValue(keys::lang, QStringLiteral("en")));
    QVERIFY(QFile::exists(service.boxPath()));
    // This folder is not temporary, so the test has to remove its own box.
    QVERIFY(QFile::remove(service.boxPath()));
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
