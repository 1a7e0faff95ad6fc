// The settings controller against a settings store in memory, a real database file and fake
// dialogs: what it loads, what it stores and when, and what the user is told.
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/core/apptranslations.h"
#include "app/core/languagecontroller.h"
#include "app/core/themecontroller.h"
#include "app/settings/currencies.h"
#include "app/settings/settingscontroller.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/recordingfeedback.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Remembers the order in which keys were read.
class ReadRecordingStore : public MemorySettings
{
public:
    // The key is noted before the lookup, so keys the store does not hold are recorded as well,
    // and a key read twice would appear twice.
    std::optional<QString> readValue(const QString &key) override
    {
        readKeys << key;
        return MemorySettings::readValue(key);
    }
    QStringList readKeys;
};

// Creates or truncates the file and answers false on a failed open or a short write. The folder
// has to exist already.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file gives the same empty array as an empty one, so the tests compare with known bytes
// to show that a file survived.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init() gives each test, and each data row, new fakes and a new database file. The test then
// fills the store or queues dialog answers, calls make() for a controller over them, and loads the
// settings. What happened is read back from the fakes: writes from the store, messages from the
// feedback, requests from the dialogs and the URL opener.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyStoreGivesDefaults();
    void filledStoreIsLoaded();
    void keysAreReadInOrder();
    void flagIsOnOnlyForTrue_data();
    void flagIsOnOnlyForTrue();
    void initShowsInitialValuesFirst();
    void switchIsStoredAtOnce_data();
    void switchIsStoredAtOnce();
    void failedSwitchWriteKeepsThePosition();
    void companyDataIsStoredOnlyOnSave();
    void companyDataSave_data();
    void companyDataSave();
    void currencyIsStoredAtOnce();
    void currencyTable();
    void currencyNamesFollowTheLanguage_data();
    void currencyNamesFollowTheLanguage();
    void appVersion();
    void logoIsCopiedUnderItsOwnName();
    void logoNeverOverwritesAnotherImage();
    void pickingTheStoredCopyKeepsIt();
    void failedLogoCopyIsReported();
    void cancelledLogoDialogChangesNothing();
    void webPages_data();
    void webPages();
    void signOut();

private:
    SettingsController &make(LanguageController *language = nullptr);

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<ReadRecordingStore> store_;
    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<FakeFileDialogs> dialogs_;
    std::unique_ptr<FakeUrlOpener> urls_;
    std::unique_ptr<FakeShare> share_;
    std::unique_ptr<AppDatabase> database_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Router> router_;
    // Unlike the pointers around it, the notifier is one object for the whole run. It reaches the
    // current test's feedback through the services.
    Notifier notifier_;
    Services services_;
    std::unique_ptr<SettingsController> controller_;
    // Owned by the test object as its parent, and null until initTestCase() has run.
    AppTranslations *translations_ = nullptr;
};

void TestSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The currency names are looked up in the current language whenever they are read.
    translations_ = new AppTranslations(this);
    translations_->setCurrentLanguage("en");
    QCoreApplication::installTranslator(translations_);
}

// Qt Test calls this before each test function and again before each data row. The order matters
// in two places: the database file lies in folder_, and the router is built on the registry.
void TestSettings::init()
{
    folder_ = std::make_unique<TestFolder>();
    store_ = std::make_unique<ReadRecordingStore>();
    feedback_ = std::make_unique<RecordingFeedback>();
    dialogs_ = std::make_unique<FakeFileDialogs>();
    urls_ = std::make_unique<FakeUrlOpener>();
    share_ = std::make_unique<FakeShare>();
    database_ = std::make_unique<AppDatabase>(openFileConnection(folder_->file("shop.tolvane")));
    registry_ = std::make_unique<Registry>();
    router_ = std::make_unique<Router>(*registry_);
}

// Runs after each test, failed ones included. The controller goes first, since it works on all the
// others. The database is closed before its folder is removed, because some systems refuse to
// delete an open file, and the router goes before the registry it refers to.
void TestSettings::cleanup()
{
    // currencyNamesFollowTheLanguage leaves another language in force, while the other tests
    // compare English texts.
    translations_->setCurrentLanguage("en");
    controller_.reset();
    database_.reset();
    router_.reset();
    registry_.reset();
    folder_.reset();
}

// Builds the controller over the current fakes without loading anything, so a test can still
// attach spies before the first load. The reference is good until the next make() or cleanup().
SettingsController &TestSettings::make(LanguageController *language)
{
    // Starts from empty services, as the earlier ones still refer to the fakes of the previous
    // test.
    services_ = Services();
    services_.add<Settings>(*store_).add<Feedback>(*feedback_).add<Notifier>(notifier_);
    services_.add<AppDatabase>(*database_).add<Router>(*router_);
    SettingsEnvironment env;
    env.language = language;
    env.fileDialogs = dialogs_.get();
    env.urlOpener = urls_.get();
    env.share = share_.get();
    // Version and build are given as functions, so the controller can ask for them later than the
    // settings. filledStoreIsLoaded sees both moments.
    env.appVersion = [] { return QStringLiteral("2.3.4"); };
    env.appBuild = [] { return QStringLiteral("4"); };
    env.supportDir = folder_->file("support");
    QDir().mkpath(env.supportDir);
    controller_ = std::make_unique<SettingsController>(services_, env);
    return *controller_;
}

void TestSettings::emptyStoreGivesDefaults()
{
    SettingsController &c = make();
    // Called directly, loadSettings has filled the fields by the time it returns. Through onInit
    // the values come later, from the event loop.
    c.loadSettings();
    QCOMPARE(c.businessName()->text(), QString());
    QCOMPARE(c.extra()->text(), QString());
    QCOMPARE(c.address()->text(), QString());
    QCOMPARE(c.tax()->text(), QString("20"));
    QCOMPARE(c.currency(), QString("EUR"));
    QCOMPARE(c.lang(), QString("en"));
    QCOMPARE(c.paperSize(), QString("mm80"));
    QCOMPARE(c.capabilityProfile(), QString("default"));
    QCOMPARE(c.defaultFontStyle(), QString("normal"));
    QCOMPARE(c.characterEncoding(), QString("UTF-8"));
    QCOMPARE(c.cutCommand(), QString("default"));
    QCOMPARE(c.feedLines(), QString("2"));
    QCOMPARE(c.margin(), QString("5"));
    QCOMPARE(c.logoPath(), QString());
    QCOMPARE(c.logoFile(), QString());
    QCOMPARE(c.accountEmail(), QString());
    // With nothing stored all five switches are on. A stored empty string turns them off instead,
    // as flagIsOnOnlyForTrue shows.
    QVERIFY(c.isEditingPrice() && c.isTicketShowing() && c.isAllowNegative() && c.isOutOfStock()
            && c.updatePrices());
    // No version until the platform answers.
    QCOMPARE(c.appVersion(), QString());
    // Defaults are never written back.
    QVERIFY(store_->writes.isEmpty());
}

void TestSettings::filledStoreIsLoaded()
{
    // Most values differ from the defaults, so a key that is not picked up shows: the paper is
    // "mm58" instead of "mm80", the margin "3" instead of "5". The three printer connection keys
    // are stored as well, but keysAreReadInOrder shows that loading does not ask for them.
    store_->values = {{"businessName", " Shop "}, {"extra", "VAT 1"}, {"address", ""}, {"tax", "7,5"},
                      {"currency", "MAD"}, {"lang", "ar"}, {"printerIp", "10.0.0.9"},
                      {"printerPort", "9101"}, {"paperSize", "mm58"}, {"margin", "3"},
                      {"logoPath", "/nowhere/logo.png"}, {"name", "Owner"},
                      {"email", "owner@shop.test"}, {"password", QString(64, 'a')},
                      {"isEditingPrice", "false"}, {"isTicketShowing", "true"},
                      {"isAllowNegative", "false"}, {"isOutOfStock", "true"},
                      {"updatePrices", "false"}, {"printer_connection", "lan"},
                      {"app_version", "1.0.0"}};
    SettingsController &c = make();
    c.loadSettings();
    QCOMPARE(c.businessName()->text(), QString(" Shop "));
    QCOMPARE(c.extra()->text(), QString("VAT 1"));
    QCOMPARE(c.address()->text(), QString());   // empty stays empty
    // Loading shows the tax as it was stored, comma included. The comma becomes a point only when
    // the company data is saved, as companyDataSave shows.
    QCOMPARE(c.tax()->text(), QString("7,5"));
    QCOMPARE(c.currency(), QString("MAD"));
    QCOMPARE(c.lang(), QString("ar"));
    QCOMPARE(c.paperSize(), QString("mm58"));
    QCOMPARE(c.margin(), QString("3"));
    // A stored path names the preview even when the file is gone.
    QCOMPARE(c.logoPath(), QString("/nowhere/logo.png"));
    QCOMPARE(c.logoFile(), QString("/nowhere/logo.png"));
    QCOMPARE(c.accountName(), QString("Owner"));
    QCOMPARE(c.accountEmail(), QString("owner@shop.test"));
    QCOMPARE(c.accountPasswordHash(), QString(64, 'a'));
    QVERIFY(!c.isEditingPrice());
    QVERIFY(c.isTicketShowing());
    QVERIFY(!c.isAllowNegative());
    QVERIFY(c.isOutOfStock());
    QVERIFY(!c.updatePrices());
    // The previous run's version shows until the platform's replaces it.
    QCOMPARE(c.appVersion(), QString("1.0.0"));
    // The platform's version arrives through the event loop, hence the wait. Until the loop runs,
    // the stored one stands.
    QTRY_COMPARE(c.appVersion(), QString("2.3.4"));
}

void TestSettings::keysAreReadInOrder()
{
    SettingsController &c = make();
    c.loadSettings();
    // The list is complete and starts with the controller's construction, so it also shows that
    // each key is read once and no other key is touched. A new setting has to be added here in its
    // place.
    QCOMPARE(store_->readKeys,
             (QStringList{"businessName", "extra", "address", "tax", "currency", "lang", "paperSize", "capabilityProfile", "defaultFontStyle",
                          "characterEncoding", "cutCommand", "feedLines", "logoPath", "margin",
                          "name", "email", "password", "isEditingPrice", "isTicketShowing",
                          "isAllowNegative", "isOutOfStock", "updatePrices", "app_version"}));
}

void TestSettings::flagIsOnOnlyForTrue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << false;
    QTest::newRow("1") << "1" << false;
    // An empty value is not the same as a missing key: the key is there and is not "true", so the
    // switch is off.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("false") << "false" << false;
}

void TestSettings::flagIsOnOnlyForTrue()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    // All five switches get the same text, so one row checks that they share the same rule.
    for (const char *key : {"isEditingPrice", "isTicketShowing", "isAllowNegative", "isOutOfStock", "updatePrices"})
        store_->values.insert(key, stored);
    SettingsController &c = make();
    c.loadSettings();
    QCOMPARE(c.isEditingPrice(), on);
    QCOMPARE(c.isTicketShowing(), on);
    QCOMPARE(c.isAllowNegative(), on);
    QCOMPARE(c.isOutOfStock(), on);
    QCOMPARE(c.updatePrices(), on);
}

void TestSettings::initShowsInitialValuesFirst()
{
    // Each value differs from what the controller starts with, which is an empty name, the switch
    // on and EUR. Before and after loading can therefore be told apart.
    store_->values = {{"businessName", "Shop"}, {"isOutOfStock", "false"}, {"currency", "USD"}};
    SettingsController &c = make();
    QSignalSpy changed(&c, &SettingsController::changed);
    // onInit announces the initial values once and leaves the loading to the event loop. The loop
    // does not run before the QTRY_VERIFY below, so the checks in between see the untouched start.
    c.onInit();
    QCOMPARE(changed.size(), 1);
    QVERIFY(!c.isLoaded());
    QCOMPARE(c.businessName()->text(), QString());
    QVERIFY(c.isOutOfStock());
    QCOMPARE(c.currency(), QString("EUR"));
    QTRY_VERIFY(c.isLoaded());
    QCOMPARE(c.businessName()->text(), QString("Shop"));
    QVERIFY(!c.isOutOfStock());
    QCOMPARE(c.currency(), QString("USD"));
}

void TestSettings::switchIsStoredAtOnce_data()
{
    // Operation and key go in as text because the test calls the slot by name. The key also serves
    // as the name of the property.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");
    QTest::newRow("edit price") << "toggleEditingPrice" << "isEditingPrice";
    QTest::newRow("ticket") << "toggleTicketShowing" << "isTicketShowing";
    QTest::newRow("negative") << "toggleAllowNegative" << "isAllowNegative";
    QTest::newRow("out of stock") << "toggleOutOfStock" << "isOutOfStock";
    QTest::newRow("update prices") << "toggleUpdatePrices" << "updatePrices";
}

void TestSettings::switchIsStoredAtOnce()
{
    QFETCH(QString, operation);
    QFETCH(QString, key);
    SettingsController &c = make();
    c.loadSettings();
    QSignalSpy changed(&c, &SettingsController::changed);

    // The slot takes the position wanted and does not flip the current one. The switch starts on,
    // so false is a real change: one key written, one signal.
    QVERIFY(QMetaObject::invokeMethod(&c, operation.toLatin1(), Q_ARG(bool, false)));
    QCOMPARE(store_->writes, QStringList{key});
    QCOMPARE(store_->values.value(key), QString("false"));
    QCOMPARE(c.property(key.toLatin1()).toBool(), false);
    QCOMPARE(changed.size(), 1);

    QVERIFY(QMetaObject::invokeMethod(&c, operation.toLatin1(), Q_ARG(bool, true)));
    QCOMPARE(store_->values.value(key), QString("true"));
    QCOMPARE(c.property(key.toLatin1()).toBool(), true);
    // A switch that was stored says nothing to the user; only a failed write does.
    QVERIFY(feedback_->shown.isEmpty());
}

void TestSettings::failedSwitchWriteKeepsThePosition()
{
    SettingsController &c = make();
    c.loadSettings();
    // The store breaks only after loading, so the switch is known to be on at its default. It must
    // still be on after the refused write, or the screen would show a position that was never
    // stored.
    store_->broken = true;
    c.toggleAllowNegative(false);
    QVERIFY(c.isAllowNegative());
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|Unexpected error occurred"});
}

void TestSettings::companyDataIsStoredOnlyOnSave()
{
    SettingsController &c = make();
    c.loadSettings();
    c.businessName()->setText("Corner Shop");
    c.extra()->setText("VAT 99");
    c.address()->setText("");
    c.tax()->setText("10");
    // Typing changes the fields alone. Nothing may reach the store until saveCompanyData is
    // called.
    QVERIFY(store_->writes.isEmpty());

    c.saveCompanyData();
    QCOMPARE(store_->writes, (QStringList{"businessName", "extra", "address", "tax"}));
    // Four keys but one box write: the company data goes to the store as a single batch, not key
    // by key.
    QCOMPARE(store_->boxWrites, 1);
    QCOMPARE(store_->values.value("businessName"), QString("Corner Shop"));
    // QString makes no difference between a missing value and an empty one here, so it is the list
    // of writes above that shows the cleared address was stored.
    QCOMPARE(store_->values.value("address"), QString(""));
    QCOMPARE(feedback_->shown, QStringList{"snackbar|company_settings|Settings saved successfully"});
}

void TestSettings::companyDataSave_data()
{
    QTest::addColumn<QString>("typedTax");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QVariant>("storedTax");   // invalid: not written
    QTest::addColumn<QString>("shown");

    const QString saved = "snackbar|company_settings|Settings saved successfully";
    // Comma and point end up alike: "7,5" and "7.5" are both stored as "7.5", while the field goes
    // on showing what was typed.
    QTest::newRow("decimal comma") << "7,5" << false << QVariant("7.5") << saved;
    QTest::newRow("decimal point") << "7.5" << false << QVariant("7.5") << saved;
    QTest::newRow("empty tax") << "" << false << QVariant() << "snackbar|Error|This field cannot be empty";
    // A lone point has no digits and is reported as an empty field, not as an invalid number.
    // "1.2.3" in the next row has digits and is the invalid one.
    QTest::newRow("only a point") << "." << false << QVariant() << "snackbar|Error|This field cannot be empty";
    QTest::newRow("two points") << "1.2.3" << false << QVariant() << "snackbar|Error|Invalid number";
    QTest::newRow("failed write") << "10" << true << QVariant()
                                  << "snackbar|Error|Unexpected error occurred";
}

void TestSettings::companyDataSave()
{
    QFETCH(QString, typedTax);
    QFETCH(bool, broken);
    QFETCH(QVariant, storedTax);
    QFETCH(QString, shown);

    SettingsController &c = make();
    c.loadSettings();
    c.tax()->setText(typedTax);
    // The store is broken only around the save: after loading, and mended again before the result
    // is read from it.
    store_->broken = broken;
    c.saveCompanyData();
    store_->broken = false;
    // A refused save leaves the key absent. The default of "20" is not stored in its place either.
    QCOMPARE(store_->readValue("tax").has_value(), storedTax.isValid());
    if (storedTax.isValid())
        QCOMPARE(*store_->readValue("tax"), storedTax.toString());
    // The field keeps what was typed.
    QCOMPARE(c.tax()->text(), typedTax);
    QCOMPARE(feedback_->shown, QStringList{shown});
}

void TestSettings::currencyIsStoredAtOnce()
{
    SettingsController &c = make();
    c.loadSettings();
    // The currency has a signal of its own beside changed(), and one choice must raise it once.
    QSignalSpy spy(&c, &SettingsController::currencyChanged);
    c.setCurrency("GBP");
    QCOMPARE(c.currency(), QString("GBP"));
    QCOMPARE(store_->values.value("currency"), QString("GBP"));
    QCOMPARE(spy.size(), 1);
    // Rows count from 0 in the order of the table: MAD, EUR, USD, then GBP in row 3.
    QCOMPARE(c.currencies()->indexOfCode("GBP"), 3);
}

void TestSettings::currencyTable()
{
    const QList<CurrencyEntry> &table = currencyNames();
    QCOMPARE(table.size(), 160);
    QStringList codes;
    for (const CurrencyEntry &entry : table)
        codes << entry.code;
    // Four currencies lead the list in a fixed order. The 156 after them follow the alphabet by
    // code, so a new one has to be put in its sorted place and both counts of 160 raised.
    QCOMPARE(codes.mid(0, 4), (QStringList{"MAD", "EUR", "USD", "GBP"}));
    QStringList rest = codes.mid(4);
    QStringList sorted = rest;
    sorted.sort();
    QCOMPARE(rest, sorted);
    // A set drops duplicates, so its size equals the table's only when no code appears twice.
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 160);
    // These codes are checked by name, since swapping one for another would leave the count at
    // 160.
    for (const char *odd : {"FOK", "GGP", "IMP", "JEP", "KID", "TVD", "ZWL", "VES"})
        QVERIFY2(codes.contains(odd), odd);

    QCOMPARE(currencyLabel(table.at(1)), QString("Euro (EUR)"));
    QCOMPARE(currencyLabel(table.at(0)), QString("Moroccan Dirham (MAD)"));
    // Looked up: only three names have entries.
    QCOMPARE(currencyLabel(table.at(2)), QString("US Dollar (USD)"));
    QCOMPARE(currencyLabel(table.at(3)), QString("British Pound (GBP)"));
    // The name holds a letter outside ASCII, so the expected text is decoded from UTF-8
    // explicitly.
    QCOMPARE(table.at(codes.indexOf("TOP")).name, QString::fromUtf8("Tongan Paʻanga"));
    QCOMPARE(table.at(codes.indexOf("XPF")).name, QString("CFP Franc"));

    CurrencyModel model;
    QCOMPARE(model.rowCount(), 160);
    // The model keeps the table's order, so row 1 is the euro in both. The label is for display,
    // the code is what gets stored.
    QCOMPARE(model.data(model.index(1), CurrencyModel::LabelRole).toString(), QString("Euro (EUR)"));
    QCOMPARE(model.data(model.index(1), CurrencyModel::CodeRole).toString(), QString("EUR"));
}

// The drop-down reads its names in the language in force: a change of language has the views
// read them again, in the new language, even while the controller lives on.
void TestSettings::currencyNamesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("usd");
    QTest::addColumn<QString>("gbp");
    QTest::newRow("fr") << "fr" << QString::fromUtf8("Dollar américain (USD)") << "Livre sterling (GBP)";
    QTest::newRow("ar") << "ar" << QString::fromUtf8("دولار أمريكي (USD)") << QString::fromUtf8("جنيه إسترليني (GBP)");
    QTest::newRow("ur") << "ur" << QString::fromUtf8("امریکی ڈالر (USD)") << QString::fromUtf8("برطانوی پاؤنڈ (GBP)");
    QTest::newRow("zh") << "zh" << QString::fromUtf8("美元 (USD)") << QString::fromUtf8("英镑 (GBP)");
    QTest::newRow("en") << "en" << "US Dollar (USD)" << "British Pound (GBP)";
}

void TestSettings::currencyNamesFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, usd);
    QFETCH(QString, gbp);
    // The language as the root view applies it: the table's language first, then the rest.
    translations_->setCurrentLanguage("es");
    // The table was just set to Spanish, which is none of the rows' languages, so each row, "en"
    // included, is a real change.
    ThemeController theme(nullptr);
    LanguageController languages(nullptr, theme, *router_);
    // Qt calls slots in the order they were connected. Connected before make(), this one has
    // switched the table before anything the controller attaches to the same signal runs. The
    // other way round, views could read the old names again.
    QObject::connect(&languages, &LanguageController::languageApplied, this,
                     [this](const QString &code) { translations_->setCurrentLanguage(code); });
    CurrencyModel *model = make(&languages).currencies();
    const auto label = [model](int row) { return model->data(model->index(row), CurrencyModel::LabelRole).toString(); };
    QCOMPARE(label(3), QString("Libra esterlina (GBP)"));

    // The spy starts after the Spanish label was read, so it counts only what the change of
    // language causes.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    languages.setSystemLanguage([language] { return language; });
    languages.loadLanguage();
    QTRY_COMPARE(changed.size(), 1);
    // One signal covers the whole table: first row 0, last row 159, out of 160. A narrower range
    // would leave some rows showing the old language.
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 159);
    QCOMPARE(label(2), usd);
    QCOMPARE(label(3), gbp);
    // Only the label is translated. The code stays the same in each language, so a stored currency
    // remains valid.
    QCOMPARE(model->data(model->index(3), CurrencyModel::CodeRole).toString(), QString("GBP"));
    QCOMPARE(currencyLabel(currencyNames().at(3)), gbp);
}

// Called directly, loadAppVersion needs no loaded settings and no event loop. The version it
// stores is what the next start shows until the platform has answered, as filledStoreIsLoaded
// expects.
void TestSettings::appVersion()
{
    SettingsController &c = make();
    c.loadAppVersion();
    QCOMPARE(c.appVersion(), QString("2.3.4"));
    QCOMPARE(store_->writes, (QStringList{"app_version", "app_build"}));
    QCOMPARE(store_->values.value("app_build"), QString("4"));
}

void TestSettings::logoIsCopiedUnderItsOwnName()
{
    // The space and the capitals are deliberate: the copy's name begins with "logo_" and ends in
    // ".png", so the picked name is dropped and the extension lowered.
    const QString picked = folder_->file("My Logo.PNG");
    QVERIFY(writeFile(picked, "first"));
    SettingsController &c = make();
    c.loadSettings();
    // Each dialog takes one queued answer, so a test queues the path before it calls pickLogo.
    dialogs_->answers.push_back(picked);
    c.pickLogo();

    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked.first().endsWith("|png,jpg,jpeg,gif,webp"));
    const QString stored = c.logoPath();
    QVERIFY(!stored.isEmpty());
    // The path is stored with the system's own separators, and converting it again must change
    // nothing.
    QCOMPARE(stored, QDir::toNativeSeparators(stored));
    // Both sides go through absolutePath, since the stored path and logoFolder() may be written
    // with different separators.
    QCOMPARE(QFileInfo(stored).absolutePath(), QDir(c.logoFolder()).absolutePath());
    QVERIFY(QFileInfo(stored).fileName().startsWith("logo_"));
    QVERIFY(stored.endsWith(".png"));
    QCOMPARE(readFile(stored), QByteArray("first"));
    QCOMPARE(store_->values.value("logoPath"), stored);
    QCOMPARE(c.logoFile(), stored);
    // The user's own file is copied, not moved.
    QCOMPARE(readFile(picked), QByteArray("first"));

    // A second logo replaces the first copy; the old copy goes.
    const QString second = folder_->file("other.jpg");
    QVERIFY(writeFile(second, "second"));
    dialogs_->answers.push_back(second);
    c.pickLogo();
    // The new copy has to get a different name: it exists beside the old one until the change is
    // complete, and an equal path would hide the new image from a view that follows the path.
    QVERIFY(c.logoPath() != stored);
    QCOMPARE(readFile(c.logoPath()), QByteArray("second"));
    QVERIFY(!QFile::exists(stored));
    QVERIFY(feedback_->shown.isEmpty());
}

void TestSettings::logoNeverOverwritesAnotherImage()
{
    SettingsController &c = make();
    c.loadSettings();
    // An image of the same name already lives in the support folder and in the logo folder's
    // parent: neither is touched.
    const QString support = folder_->file("support");
    // The product image and the picked logo share a name. A copy placed in the support folder
    // under that name would replace the product's picture.
    const QString productImage = QDir(support).filePath("no-photos.png");
    QVERIFY(writeFile(productImage, "product"));
    const QString picked = folder_->file("no-photos.png");
    QVERIFY(writeFile(picked, "logo"));
    dialogs_->answers.push_back(picked);
    c.pickLogo();
    QCOMPARE(readFile(productImage), QByteArray("product"));
    QCOMPARE(readFile(c.logoPath()), QByteArray("logo"));
}

void TestSettings::pickingTheStoredCopyKeepsIt()
{
    const QString picked = folder_->file("logo.png");
    QVERIFY(writeFile(picked, "logo bytes"));
    SettingsController &c = make();
    c.loadSettings();
    dialogs_->answers.push_back(picked);
    c.pickLogo();
    const QString stored = c.logoPath();
    // Forgets the writes of the first pick, so the empty list below speaks for the second pick
    // alone.
    store_->writes.clear();

    // The user picks the very copy the application made. Treated as a new logo it could be removed
    // as the old one, leaving the setting with a missing file, so the pick must change nothing.
    dialogs_->answers.push_back(stored);
    c.pickLogo();
    QCOMPARE(c.logoPath(), stored);
    QCOMPARE(readFile(stored), QByteArray("logo bytes"));
    QVERIFY(store_->writes.isEmpty());
    QVERIFY(feedback_->shown.isEmpty());
}

void TestSettings::failedLogoCopyIsReported()
{
    // This logo lies outside the logo folder, which lets the last check of the test expect that
    // folder to be empty.
    const QString previous = folder_->file("previous.png");
    QVERIFY(writeFile(previous, "old"));
    store_->values.insert("logoPath", previous);
    SettingsController &c = make();
    c.loadSettings();

    // The picked file vanished before it could be copied.
    dialogs_->answers.push_back(folder_->file("gone.png"));
    // Only the beginning of the warning is matched, as what follows depends on the failure.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error al guardar el logo: "));
    c.pickLogo();
    QCOMPARE(feedback_->shown, QStringList{"snackbar|Error|Unexpected error occurred"});
    // A failed pick leaves the old logo whole: the path shown, the path stored and the file
    // itself.
    QCOMPARE(c.logoPath(), previous);
    QCOMPARE(c.logoFile(), previous);
    QCOMPARE(store_->values.value("logoPath"), previous);
    QCOMPARE(readFile(previous), QByteArray("old"));

    // The copy is made but the path cannot be stored: the copy is dropped.
    const QString picked = folder_->file("new.png");
    QVERIFY(writeFile(picked, "new"));
    dialogs_->answers.push_back(picked);
    // Breaking the store now lets the copy succeed and the storing of its path fail, the second
    // way a pick can go wrong.
    store_->broken = true;
    c.pickLogo();
    store_->broken = false;
    QCOMPARE(c.logoFile(), previous);
    QCOMPARE(store_->values.value("logoPath"), previous);
    // The folder is listed because the name of the dropped copy is not known to the test. A copy
    // left behind would belong to no setting and never be cleaned up by a later pick.
    QCOMPARE(QDir(c.logoFolder()).entryList(QDir::Files), QStringList());
}

void TestSettings::cancelledLogoDialogChangesNothing()
{
    SettingsController &c = make();
    c.loadSettings();
    QSignalSpy changed(&c, &SettingsController::changed);
    // An empty optional is the fake's way of cancelling. It must end the pick with no write and no
    // changed() signal.
    dialogs_->answers.push_back(std::nullopt);
    c.pickLogo();
    QCOMPARE(c.logoFile(), QString());
    QVERIFY(store_->writes.isEmpty());
    QCOMPARE(changed.size(), 0);
}

void TestSettings::webPages_data()
{
    QTest::addColumn<QVariant>("lang");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("companion");
    // Without a stored language the controller's default, "en", goes into the address.
    QTest::newRow("absent") << QVariant() << "https://tolvane.example/manual.php?lang=en"
                            << "https://tolvane.example/quenmark.php?lang=en";
    QTest::newRow("ar") << QVariant("ar") << "https://tolvane.example/manual.php?lang=ar"
                        << "https://tolvane.example/quenmark.php?lang=ar";
    // The value has signs that structure a URL. Unescaped, "&" would start a second parameter and
    // "#" a fragment, leaving only "lang=fr". Escaped, "&", "=", the space and "#" become %26,
    // %3D, %20 and %23.
    QTest::newRow("encoded") << QVariant("fr&x=1 #") << "https://tolvane.example/manual.php?lang=fr%26x%3D1%20%23"
                             << "https://tolvane.example/quenmark.php?lang=fr%26x%3D1%20%23";
}

void TestSettings::webPages()
{
    QFETCH(QVariant, lang);
    QFETCH(QString, manual);
    QFETCH(QString, companion);
    // An invalid variant stands for a key that is absent, which is not the same as one stored
    // empty.
    if (lang.isValid())
        store_->values.insert("lang", lang.toString());
    SettingsController &c = make();
    c.loadSettings();
    c.openManualPage();
    c.openCompanionPage();
    QCOMPARE(urls_->opened.size(), 2);
    // Compared fully encoded, because QUrl's default text form may show some escapes decoded and
    // hide a missing one.
    QCOMPARE(urls_->opened.at(0).toString(QUrl::FullyEncoded), manual);
    QCOMPARE(urls_->opened.at(1).toString(QUrl::FullyEncoded), companion);
    // The way back: decoding the query gives exactly the language the controller holds, so nothing
    // was lost or escaped twice.
    QCOMPARE(urls_->opened.at(0).query(QUrl::FullyDecoded), "lang=" + c.lang());

    // The fake opener now refuses. The refusal has to come back to the caller as false, along with
    // the warning.
    urls_->result = false;
    QTest::ignoreMessage(QtWarningMsg, "Wrong URL");
    QVERIFY(!c.openExternalUrl(urls_->opened.first()));
}

void TestSettings::signOut()
{
    store_->values = {{"is_logged_in", "true"}, {"email", "owner@shop.test"}};
    SettingsController &c = make();
    c.loadSettings();
    // Puts the settings route on the router first, so the check at the end shows that signing out
    // removed it.
    router_->clearAndOpen("/settings");
    c.signOut();
    // The flag is set to "false", not removed, and the account's email stays in the store.
    QCOMPARE(store_->values.value("is_logged_in"), QString("false"));
    QCOMPARE(store_->values.value("email"), QString("owner@shop.test"));
    // The login page is the only route left, so going back cannot return to the settings of the
    // account just left.
    QCOMPARE(router_->routeNames(), QStringList{"/login"});
}

// Nothing in these tests opens a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
