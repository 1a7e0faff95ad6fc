// The product ZIP import: archives built here, hostile entry names and picture paths, the modify
// question, the report, and the archive-bomb limits.
#include "catalogue/imagefiles.h"
#include "catalogue/zipimport.h"
#include "tests/catalogue/catalogfixture.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QPointer>
#include <QtTest>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// One member of a test archive. The name is stored exactly as given, so a test can write names
// such as "../x.png". As a plain aggregate it can be filled from a brace list, and the third value
// may be left out for an ordinary file.
struct Entry
{
    QString name;
    QByteArray bytes;
    // When set, bytes holds the path the link points to, not the content of a file.
    bool link = false;
};

// Writes the entries in list order and returns path, or a null string when the archive or one of
// its entries cannot be opened for writing.
QString makeZip(const QString &path, const QList<Entry> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        // The upper 16 bits of a zip entry's external attributes hold the Unix mode. Octal 0120777
        // is the symbolic link type 0120000 with permissions 0777, or 0xA1FF, which becomes
        // 0xA1FF0000 after the shift. The cast comes first because that value does not fit a
        // signed 32-bit int.
        if (e.link)
            info.externalAttr = quint32(0120777) << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info))
            return {};
        out.write(e.bytes);
        out.close();
    }
    zip.close();
    return path;
}

// An archive whose products.json is written piece by piece by `write`, deflated as it goes, so
// that a file of hundreds of MB never stands in memory.
QString makeStreamedZip(const QString &path, const std::function<void(QIODevice &)> &write)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo("products.json")))
        return {};
    write(out);
    out.close();
    zip.close();
    // Closing the archive writes its central directory, so the error code is read after the close.
    // A failure there gives an empty string, which the caller checks.
    return zip.getZipError() == 0 ? path : QString();
}

// `count` times `unit`, between `prefix` and `suffix`.
std::function<void(QIODevice &)> repeated(QByteArray prefix, QByteArray unit, qint64 count, QByteArray suffix)
{
    // Captured by value, because the returned function runs after these parameters are gone.
    return [=](QIODevice &out) {
        out.write(prefix);
        // How many whole units fit in 1 MiB, so that millions of tiny units do not each cost a
        // write. The unit must not be empty, as its size is the divisor. The lower bound of 1
        // keeps the loop below moving when a unit is longer than 1 MiB. For the 3 bytes of "{},"
        // this is 349525 units.
        const qint64 perChunk = std::max<qint64>(1, (1 << 20) / unit.size());
        const QByteArray chunk = unit.repeated(perChunk);
        qint64 left = count;
        for (; left >= perChunk; left -= perChunk)
            out.write(chunk);
        // The units short of a full chunk. For 80,000,000 units of "{}," the loop writes 228
        // chunks, which leaves 308,300 for this line.
        out.write(unit.repeated(left));
        out.write(suffix);
    };
}

// The address space this process has mapped now, from /proc.
qint64 mappedBytes()
{
    // The line looks like "VmSize:   123456 kB". Cutting the 7 characters of the label and
    // trimming leaves the number first, and 123456 times 1024 gives 126418944 bytes. The result is
    // -1 when the file or the line cannot be read.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang is asked through __has_feature
// below.
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has an #if of its own, since a preprocessor without __has_feature could not
// parse the call even behind a defined() on the same line.
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// Unpacks `archive` in a child process that may map at most `room` bytes more than this one
// does now: an import that would allocate gigabytes fails there instead of on this machine.
// ASan reserves terabytes of shadow memory, so its builds run the child without the cap.
// The child's error text, or why the child failed.
QString unpackInChild(const QString &archive, const QString &folder, qint64 room)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    // RLIMIT_AS limits the whole address space, including what is already mapped. The forked child
    // starts with this process's mappings, so they are added to the room that unpacking may use.
    const qint64 cap = mappedBytes() + room;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (!addressSanitizer) {
            // Set after the fork, so the cap binds the child and the test process keeps its own
            // limit.
            const rlimit limit{rlim_t(cap), rlim_t(cap)};
            setrlimit(RLIMIT_AS, &limit);
        }
        // Calls the unpacking directly, without a controller or database. The error text goes back
        // through the pipe because the child's memory is its own copy and the parent cannot see
        // it.
        const QByteArray error = unpackArchive(archive, folder, ZipLimits{}, "not found").error.toUtf8();
        const bool written = write(pipeEnds[1], error.constData(), size_t(error.size())) == error.size();
        // _exit skips the exit handlers, static destructors and stdio flushing, which belong to
        // the parent's test run and must not happen a second time in its copy. A short write
        // counts as a failure.
        _exit(written ? 0 : 1);
    }
    // The parent must give up its write end before reading. While any writer is open, read() waits
    // for more instead of returning 0, and the loop below would not end.
    close(pipeEnds[1]);
    QByteArray said;
    char buffer[4096];
    // Drains the pipe before waitpid. In the other order a child blocked on a full pipe would
    // never exit, and both processes would wait for each other.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An allocation refused by the cap can surface as an uncaught std::bad_alloc, which aborts the
    // child. The text returned here then differs from the expected error, so the caller's
    // comparison shows the reason.
    if (WIFSIGNALED(status))
        return QStringLiteral("the child ended by signal %1").arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed";
    return QString::fromUtf8(said);
}

// Runs the import, answering each modify question from `answers`; the error, or "" on success.
QString run(ProductZipImportController &importer, const QString &archive, QList<bool> answers = {},
            QStringList *asked = nullptr)
{
    // The lambda uses this function's parameters by reference, while the importer lives on in the
    // caller. That is why the connection is cut again before returning from a finished run.
    QObject::connect(&importer, &ProductZipImportController::questionChanged, &importer, [&] {
        if (!importer.asking())
            return;
        if (asked)
            *asked << importer.modifyTitle();
        // Once the list is used up, the remaining questions are answered with "skip".
        const bool answer = answers.isEmpty() ? false : answers.takeFirst();
        // Queued, so the answer arrives from the event loop after the code that emitted the signal
        // has returned, as a button press would. A direct call would re-enter the controller in
        // the middle of its own signal.
        QMetaObject::invokeMethod(&importer, [&importer, answer] { importer.answerModify(answer); }, Qt::QueuedConnection);
    });
    // Set up before the run starts, so a finish emitted inside runProductZipImport is recorded
    // too. The isEmpty() check then avoids waiting for a second signal that would not come.
    QSignalSpy done(&importer, &ProductZipImportController::finished);
    importer.runProductZipImport(archive);
    // A generous wait: under the sanitizers reading a file of millions of values takes a while.
    if (done.isEmpty() && !done.wait(60000))
        return "timeout";
    importer.disconnect(&importer, &ProductZipImportController::questionChanged, nullptr, nullptr);
    return done.first().at(0).toString();
}

// The subfolders left under "import"; an empty list means no run left its temporary folder behind.
// The list is also empty when "import" itself does not exist, so newProducts checks for that
// folder separately.
QStringList importFolders()
{
    return QDir(folders::appDocuments("import")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// The class has no fields: each test that needs a database, folders or snackbars builds its own
// Shop, so no test depends on another having run. A typical test writes an archive, passes it
// through run(), then compares the error, the report, the stored products and the files on disk.
class TestZipImport : public QObject
{
    Q_OBJECT

private slots:
    void safePaths_data();
    void safePaths();
    void newProducts();
    void skipAndModify();
    void hostileEntries();
    void missingProductsFile();
    void archiveBomb_data();
    void archiveBomb();
    void report();
    void reportNamesWhatWasNotTaken();
    void hugeProductsFile_data();
    void hugeProductsFile();
    void wholeNumbersOutOfRange();
    void notJson_data();
    void notJson();
    void releasedWhileAsking();
};

// An empty "clean" means the path is refused.
void TestZipImport::safePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("clean");
    QTest::newRow("plain") << "img/a.png" << "img/a.png";
    // The ".." cancels "img", so the path stays inside the archive and is returned in its resolved
    // form.
    QTest::newRow("inner dots") << "img/../a.png" << "a.png";
    QTest::newRow("parent") << "../a" << "";
    QTest::newRow("absolute") << "/a" << "";
    // The first ".." cancels "a" and the second climbs above the root. Looking at the start of the
    // path alone would miss this one.
    QTest::newRow("escaping after resolving") << "a/../../b" << "";
    // On Unix a backslash is an ordinary character in a file name, so these Windows forms must be
    // refused by the check itself and not left to the platform's path handling.
    QTest::newRow("backslash parent") << "..\\a" << "";
    QTest::newRow("drive") << "C:\\a" << "";
    QTest::newRow("share") << "\\\\h\\s\\a" << "";
    QTest::newRow("colon") << "a:b" << "";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("empty") << "" << "";
}

void TestZipImport::safePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, clean);
    QCOMPARE(safeArchivePath(path), clean);
}

void TestZipImport::newProducts()
{
    Shop shop;
    // One product for each outcome: a picture that is in the archive, a quantity that is no whole
    // number, a picture that is absent, a picture path that climbs out, and no name at all. The
    // directory entry "pics/" follows the file inside it and must not disturb the import.
    const QString archive = makeZip(shop.root.path() + "/new.zip", {
        {"products.json", R"({"auth": 1, "products": [
            {"name": "Tea", "price": 2.5, "image": "pics/tea.png", "initQty": 4},
            {"name": "Bad", "initQty": 5.0},
            {"name": "Plain", "image": "missing.png"},
            {"name": "Nameless?", "image": "../escape.png"},
            {"price": 1}
        ]})"},
        {"pics/tea.png", "tea picture"},
        {"pics/", ""},
    });
    QVERIFY(!archive.isEmpty());
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QString());
    const auto tea = shop.db().findProductByName("Tea");
    QVERIFY(tea);
    // The archive gives Tea no barcode and no category, so the name serves as barcode and the
    // category falls back to 1.
    QCOMPARE(tea->barcode, std::optional<QString>("Tea"));
    QCOMPARE(tea->categoryid, qint64(1));
    QCOMPARE(tea->initQty, qint64(4));
    QCOMPARE(tea->price, 2.5);
    QCOMPARE(tea->roleid, qint64(1));
    QCOMPARE(tea->image, images::productImagesFolder() + "/pics/tea.png");
    QFile copied(tea->image);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("tea picture"));
    QVERIFY(!shop.db().findProductByName("Bad"));   // 5.0 is no whole number
    // A picture that is absent or refused costs the product its picture but not its place in the
    // shop.
    QCOMPARE(shop.db().findProductByName("Plain")->image, images::placeholder);
    QCOMPARE(shop.db().findProductByName("Nameless?")->image, images::placeholder);
    QVERIFY(importer.reportText().contains("Error con producto Bad: "));
    QVERIFY(importer.reportText().contains("Error con producto desconocido: "));
    // The temporary folder is gone; "import" stays.
    QVERIFY(QFileInfo(folders::appDocuments("import")).isDir());
    QCOMPARE(importFolders(), QStringList());
}

void TestZipImport::skipAndModify()
{
    // The stored Tea gets a barcode, picture and category of its own and is then deactivated. This
    // shows that an inactive product still raises the question, and which values survive a modify.
    Shop shop;
    ProductsCompanion set = productSet("Tea", 3);
    set.barcode = QStringLiteral("T1");
    set.image = QStringLiteral("/stored/tea.png");
    set.categoryid = qint64(7);
    const qint64 tea = shop.db().insertProduct(set);
    shop.db().deactivateProduct(tea);
    shop.addProduct("Coffee", 1, "C1");
    const QString archive = makeZip(shop.root.path() + "/both.zip", {
        {"products.json", R"({"products": [
            {"name": "Tea", "price": 9.5, "image": "tea.png"},
            {"name": "Coffee", "price": 4.0, "image": "missing.png"}
        ]})"},
        {"tea.png", "new tea"},
    });

    // Skip both: nothing changes and no picture is copied.
    {
        // The skip pass must come first: it expects the rows as they were stored, and the modify
        // pass on the same archive changes them.
        ProductZipImportController importer(shop.services);
        QStringList asked;
        QCOMPARE(run(importer, archive, {false, false}, &asked), QString());
        QCOMPARE(asked, (QStringList{"product_exist_db: Tea", "product_exist_db: Coffee"}));
        QCOMPARE(shop.db().findProductById(tea)->price, 2.0);
        QVERIFY(!QFileInfo::exists(images::productImagesFolder() + "/tea.png"));
        QVERIFY(importer.reportText().contains("skipped:\nTea\nCoffee\n"));
    }
    // Modify both: the archive's values, stored ones for absent members, active again.
    {
        ProductZipImportController importer(shop.services);
        QCOMPARE(run(importer, archive, {true, true}), QString());
        const auto row = shop.db().findProductById(tea);
        QCOMPARE(row->price, 9.5);
        // The stored barcode is kept. The fallback to the name, seen in newProducts, is for
        // products that are new.
        QCOMPARE(row->barcode, std::optional<QString>("T1"));
        QCOMPARE(row->categoryid, qint64(7));
        QVERIFY(row->active);
        QCOMPARE(row->image, images::productImagesFolder() + "/tea.png");
        // Without a usable picture the stored one stays.
        QCOMPARE(shop.db().findProductByName("Coffee")->image, QStringLiteral("noimage"));
    }
}

void TestZipImport::hostileEntries()
{
    Shop shop;
    // "../../outside.png" is both an entry and Tea's picture, so an import that followed the path
    // would really find a file to copy.
    const QString archive = makeZip(shop.root.path() + "/hostile.zip", {
        {"products.json", R"({"products": [{"name": "Tea", "image": "../../outside.png"},
                                          {"name": "Abs", "image": "/etc/hostname"}]})"},
        {"../x.png", "escape"},
        {"../../outside.png", "escape"},
        {"a/../../b.png", "escape"},
        {"/abs.png", "absolute"},
        {"..\\back.png", "backslash"},
        {"C:\\drive.png", "drive"},
        {"link.png", "/etc/passwd", true},
    });
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QString());
    // Nothing was written beside the import folder or outside Documents.
    const QString documents = folders::appDocuments();
    // The places such names could land. From a temporary folder under "import", one ".." leads to
    // "import" and two lead to Documents.
    for (const char *name : {"x.png", "outside.png", "b.png", "abs.png"}) {
        QVERIFY2(!QFileInfo::exists(shop.root.path() + "/" + name), name);
        QVERIFY2(!QFileInfo::exists(documents + "/" + name), name);
        QVERIFY2(!QFileInfo::exists(documents + "/import/" + name), name);
        QVERIFY2(!QFileInfo::exists(shop.root.path() + "/Documents/" + name), name);
    }
    QVERIFY(!QFileInfo::exists("/abs.png"));
    QCOMPARE(shop.db().findProductByName("Tea")->image, images::placeholder);
    QCOMPARE(shop.db().findProductByName("Abs")->image, images::placeholder);
    // This also covers the link, backslash and drive entries, which the loop above does not look
    // for by name.
    QCOMPARE(QDir(images::productImagesFolder()).entryList(QDir::Files), QStringList());
    QCOMPARE(importFolders(), QStringList());
}

void TestZipImport::missingProductsFile()
{
    Shop shop;
    // A products.json inside a folder does not count; it has to stand at the root of the archive.
    const QString archive = makeZip(shop.root.path() + "/empty.zip", {{"inner/products.json", "{}"}});
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QStringLiteral("products_file_not_found"));
    QCOMPARE(shop.snackbars(), QStringList{"Error|products_file_not_found"});
    QCOMPARE(shop.queryCount(), 0);

    // Not an archive at all, and a products.json that is no JSON.
    ProductZipImportController other(shop.services);
    QCOMPARE(run(other, shop.file("fake.zip", "not a zip")), QStringLiteral("The archive cannot be read"));
    const QString broken = makeZip(shop.root.path() + "/broken.zip", {{"products.json", "{,}"}});
    ProductZipImportController third(shop.services);
    QCOMPARE(run(third, broken), QStringLiteral("products.json is not valid JSON (line 1, column 2)"));
}

void TestZipImport::notJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("a bracket on line 2") << QByteArray("{\"products\":\n    ]}") << "products.json is not valid JSON (line 2, column 5)";
    // The text is 14 characters long, so column 15 is one past its end. Columns count from 1.
    QTest::newRow("cut short") << QByteArray("{\"products\": [") << "products.json is not valid JSON (line 1, column 15)";
    // Where reading stopped: the "o" of a word that is no literal.
    QTest::newRow("a word") << QByteArray("{\"products\": nope}") << "products.json is not valid JSON (line 1, column 15)";
    // Columns count characters, not bytes: "é" takes two bytes, so by bytes the "x" would be at 7.
    QTest::newRow("after a name in two bytes") << QByteArray("{\"é\" x") << "products.json is not valid JSON (line 1, column 6)";
    QTest::newRow("empty") << QByteArray() << "products.json is not valid JSON (line 1, column 1)";
    // This is valid JSON, but "products" is an object where a list is needed, so the error gives
    // no position.
    QTest::newRow("no products list") << QByteArray("{\"products\": {}}") << "products.json holds no \"products\" list";
}

void TestZipImport::notJson()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Shop shop;
    const QString archive = makeZip(shop.root.path() + "/broken.zip", {{"products.json", bytes}});
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), error);
    QCOMPARE(shop.snackbars(), QStringList{"Error|" + error});
    QCOMPARE(shop.queryCount(), 0);
}

void TestZipImport::hugeProductsFile_data()
{
    QTest::addColumn<qint64>("objects");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("error");
    // 80 million empty products: 240 MB of text in an archive of a few hundred KB.
    QTest::newRow("larger than the file limit") << qint64(80'000'000) << QByteArray("{},")
                                                << "products.json is larger than 32 MB, the most this import reads";
    // Under the file limit, but ten million values.
    QTest::newRow("too many values") << qint64(10'000'000) << QByteArray("{},")
                                     << "products.json holds more than 2000000 values, the most this import reads";
    // Thirty million arrays, each inside the one before.
    QTest::newRow("nested too deep") << qint64(30'000'000) << QByteArray("[")
                                     << "products.json is nested more than 32 levels deep, the most this import reads";
}

void TestZipImport::hugeProductsFile()
{
    QFETCH(qint64, objects);
    QFETCH(QByteArray, unit);
    QFETCH(QString, error);
    Shop shop;
    // For "{}," the suffix supplies the object after the last comma and closes the list, so the
    // text is valid JSON and only a limit can refuse it. For "[" the arrays stay open, and the
    // depth limit has to stop the reading long before the end of the text.
    const QString archive = makeStreamedZip(shop.root.path() + "/huge.zip",
                                            repeated("{\"products\": [", unit, objects, "{}]}"));
    QVERIFY(!archive.isEmpty());
    const QString folder = shop.root.path() + "/unpacked";
    // Refused within 512 MB of memory, and nothing of it is left on disk.
    QCOMPARE(unpackInChild(archive, folder, 512ll * 1024 * 1024), error);
    QVERIFY(!QFileInfo::exists(folder));
    // Through the import: the snackbar says so and nothing is written.
    ProductZipImportController importer(shop.services);
    // QCOMPARE leaves the test on a mismatch, so this point is reached only after the capped child
    // gave the expected error. An import without working limits is thus caught before it runs in
    // this process.
    QCOMPARE(run(importer, archive), error);
    QCOMPARE(shop.snackbars(), QStringList{"Error|" + error});
    QCOMPARE(shop.queryCount(), 0);
    QCOMPARE(importFolders(), QStringList());
}

void TestZipImport::wholeNumbersOutOfRange()
{
    Shop shop;
    // 18446744073709551615 is 2^64 - 1 and would wrap to -1 in a signed 64-bit number;
    // 9223372036854775808 is one above the largest. "Top" and "Bottom" are the exact ends of the
    // range. A detour through double would round "Top" up to 2^63, so it also proves the digits
    // are read as an integer.
    const QString archive = makeZip(shop.root.path() + "/numbers.zip", {
        {"products.json", R"({"products": [
            {"name": "Wrapped", "initQty": 18446744073709551615},
            {"name": "Past the top", "initQty": 9223372036854775808},
            {"name": "Far below", "initQty": -99999999999999999999},
            {"name": "Category", "categoryid": 18446744073709551615},
            {"name": "Top", "initQty": 9223372036854775807},
            {"name": "Bottom", "initQty": -9223372036854775808}
        ]})"},
    });
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QString());
    for (const char *name : {"Wrapped", "Past the top", "Far below", "Category"}) {
        QVERIFY2(!shop.db().findProductByName(name), name);
        QVERIFY2(importer.reportText().contains(QStringLiteral("Error con producto %1: ").arg(name)), name);
    }
    QVERIFY(importer.reportText().contains("Error con producto Wrapped: \"initQty\" is not a whole number of 64 bits"));
    QCOMPARE(shop.db().findProductByName("Top")->initQty, std::numeric_limits<qint64>::max());
    QCOMPARE(shop.db().findProductByName("Bottom")->initQty, std::numeric_limits<qint64>::min());
    // A refused product counts twice, under skipped and under errors: six products give 2
    // inserted, 4 skipped and 4 errors.
    QVERIFY(importer.reportText().startsWith(QStringLiteral("🟢 inserted: 2\n🟡 updated: 0\n⏭️ skipped: 4\n❌ errors: 4\n")));
}

void TestZipImport::archiveBomb_data()
{
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<qint64>("maxEntryBytes");
    QTest::addColumn<qint64>("maxTotalBytes");
    // Each row breaks one limit and keeps well within the other two. Here the archive's three
    // entries exceed 2.
    QTest::newRow("too many entries") << 2 << qint64(1 << 20) << qint64(1 << 20);
    QTest::newRow("an entry too large") << 100 << qint64(1000) << qint64(1 << 20);
    // The entries pass one by one, but 31 bytes of products.json and twice 2000 bytes make 4031,
    // over 3000.
    QTest::newRow("too much in total") << 100 << qint64(1 << 20) << qint64(3000);
}

void TestZipImport::archiveBomb()
{
    QFETCH(int, maxEntries);
    QFETCH(qint64, maxEntryBytes);
    QFETCH(qint64, maxTotalBytes);
    Shop shop;
    const QString archive = makeZip(shop.root.path() + "/bomb.zip", {
        {"products.json", R"({"products": [{"name": "Tea"}]})"},
        {"a.bin", QByteArray(2000, 'a')},
        {"b.bin", QByteArray(2000, 'b')},
    });
    ProductZipImportController importer(shop.services);
    importer.setLimits({maxEntries, maxEntryBytes, maxTotalBytes});
    QVERIFY(!run(importer, archive).isEmpty());
    QCOMPARE(shop.snackbars().size(), 1);
    // Tea in products.json is a valid product, yet no query ran: the limits are checked before the
    // database is touched.
    QCOMPARE(shop.queryCount(), 0);
    QCOMPARE(importFolders(), QStringList());
}

void TestZipImport::report()
{
    Shop shop;
    QByteArray json = R"({"products": [)";
    for (int i = 1; i <= 8; ++i)
        json += QStringLiteral(R"(%1{"name": "P%2"})").arg(i > 1 ? "," : "").arg(i).toUtf8();
    json += "]}";
    const QString archive = makeZip(shop.root.path() + "/eight.zip", {{"products.json", json}});
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QString());
    // The count says 8 while the list stops after five names. The headings of empty lists are
    // still printed.
    QCOMPARE(importer.reportText(),
             QStringLiteral("🟢 inserted: 8\n🟡 updated: 0\n⏭️ skipped: 0\n❌ errors: 0\n"
                            "\ninserted:\nP1\nP2\nP3\nP4\nP5\n\nupdated:\n\n\nskipped:\n\n\nerrors:\n\n"));
}

void TestZipImport::reportNamesWhatWasNotTaken()
{
    Shop shop;
    const QString archive = makeZip(shop.root.path() + "/partial.zip", {
        {"products.json", R"({"products": [{"name": "Tea", "image": "tea.png"},
                                          {"name": "Cake", "image": "cake.png"},
                                          {"name": "Bun", "image": "../bun.png"},
                                          {"name": "Plain"}]})"},
        {"tea.png", "tea"},
        {"../x.png", "escape"},
        {"/abs.png", "absolute"},
        {"pics/link.png", "/etc/passwd", true},
    });
    ProductZipImportController importer(shop.services);
    QCOMPARE(run(importer, archive), QString());
    // Entries passed over and absent pictures have sections of their own and leave the errors
    // empty. "../bun.png" is listed as a picture not in the archive, although its path is refused,
    // and Plain, which names no picture, is not listed.
    QVERIFY2(importer.reportText().endsWith("\nerrors:\n\n"
                                            "\nentries_passed_over: 3\n../x.png\n/abs.png\npics/link.png\n"
                                            "\npictures_not_in_archive: 2\ncake.png\n../bun.png\n"),
             qPrintable(importer.reportText()));
    QCOMPARE(shop.db().findProductByName("Tea")->image, images::productImagesFolder() + "/tea.png");
}

void TestZipImport::releasedWhileAsking()
{
    Shop shop;
    shop.addProduct("Tea", 0, "T1");
    shop.addProduct("Coffee", 0, "C1");
    const QString archive = makeZip(shop.root.path() + "/four.zip", {
        {"products.json", R"({"products": [{"name": "Tea", "price": 9}, {"name": "New1"},
                                          {"name": "Coffee", "price": 9}, {"name": "New2"}]})"},
    });
    // The pointer turns null when the controller is destroyed, which lets the test see the release
    // without touching a dead object.
    QPointer<ProductZipImportController> importer = &shop.controller<ProductZipImportController>();
    int reached = 0;
    // The context object for both connections, separate from the controller, so that a late signal
    // would still be counted.
    QObject watcher;
    connect(importer, &ProductZipImportController::finished, &watcher, [&reached] { ++reached; });
    connect(importer, &ProductZipImportController::reportChanged, &watcher, [&reached] { ++reached; });
    importer->runProductZipImport(archive);
    QTRY_VERIFY(importer->asking());
    QCOMPARE(importer->modifyTitle(), QStringLiteral("product_exist_db: Tea"));
    // The page closes with the question open: the run goes on without it, taking "skip" for
    // Tea and for Coffee, and nothing reaches the released controller.
    QVERIFY(shop.registry.remove<ProductZipImportController>());
    QTRY_VERIFY(!importer);
    // New2 is the last product and follows the second question, so once it is stored the run has
    // passed both. New1 and the prices can then be checked without waiting.
    QTRY_VERIFY(shop.db().findProductByName("New2"));
    QTRY_COMPARE(importFolders(), QStringList());
    QVERIFY(shop.db().findProductByName("New1"));
    QCOMPARE(shop.db().findProductByName("Tea")->price, 2.0);
    QCOMPARE(shop.db().findProductByName("Coffee")->price, 2.0);
    QCOMPARE(shop.snackbars(), QStringList());
    QCOMPARE(reached, 0);
}

// No window is needed here: a QCoreApplication supplies the event loop that the queued answers and
// the QTRY checks rely on.
QTEST_GUILESS_MAIN(TestZipImport)
#include "tst_zipimport.moc"
