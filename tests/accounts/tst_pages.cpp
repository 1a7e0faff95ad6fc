// The four account pages in a real window: sign-up and sign-in through the forms against the
// local account service. With TOLVANE_SCREENSHOT_DIR set, each page is also saved as a PNG there
// (run under xvfb-run for the Material backgrounds).
#include "accounts/accountsregistration.h"
#include "accounts/locallogincontroller.h"
#include "accounts/logincontroller.h"
#include "accounts/passwordhash.h"
#include "accounts/passwordresetcontrollers.h"
#include "accounts/signupcontroller.h"
#include "app/core/apptranslations.h"
#include "app/core/userpermissions.h"
#include "tests/accounts/servicefixture.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Every test function and data row starts from the objects init() builds, so nothing typed, stored
// or sent by one can reach the next. The tests act through object names in the QML, then check the
// outcome in three places: the rig (settings, routes, messages), the service and the local
// database.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void signUpThroughThePage();
    void signUpButtonReachableWithMessages_data();
    void signUpButtonReachableWithMessages();
    void signInThroughThePage();
    void forgottenPasswordPages();
    void localLoginOpensEmptyAfterAFailure();
    void signUpPageInEveryLanguage_data();
    void signUpPageInEveryLanguage();

private:
    // The route on a fresh stack, once its page is there.
    QQuickItem *show(const QString &route, const QString &pageName, const QVariantMap &arguments = {})
    {
        return page_->open(route, pageName, arguments);
    }
    static QQuickItem *findItem(QQuickItem *root, const QString &name)
    {
        return qobject_cast<QQuickItem *>(PageTest::find(root, name));
    }
    void type(QQuickItem *page, const QString &field, const QString &text) { page_->type(field, text, page); }
    void click(QQuickItem *page, const QString &button) { page_->click(button, page); }
    void screenshot(const QString &name) { page_->screenshot(name, 200); }

    // The service, the client and the database outlive the window and the controllers on them.
    std::unique_ptr<ServiceFixture> fixture_;
    std::unique_ptr<ControllerRig> rig_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ApiClient> client_;
    std::unique_ptr<PageTest> page_;
    std::unique_ptr<AppTranslations> translations_;
    // Borrowed from page_->showWindow(). cleanup() sets it to null before page_ goes, so no stale
    // pointer is left between tests.
    QQuickWindow *window_ = nullptr;
};

void TestPages::initTestCase()
{
    PageTest::setUpApplication(PageTest::Fonts::none);
}

void TestPages::init()
{
    fixture_ = std::make_unique<ServiceFixture>();
    rig_ = std::make_unique<ControllerRig>();
    database_ = std::make_unique<TestDatabase>();
    client_ = fixture_->client();
    // The rig gets a raw pointer while client_ keeps ownership. It is set before the first
    // services() call below, so what that call hands to controllers can include the client.
    rig_->api = client_.get();

    page_ = std::make_unique<PageTest>();
    // What QML makes takes the rig's settings and the permissions its controllers read.
    rig_->services(&database_->db());
    page_->services().add<Settings>(*rig_->settings).add<UserPermissions>(*rig_->permissions);
    page_->buildAppRoot();
    // The feature's own registration gives the pages; the controllers below replace its
    // controllers with ones on the test's services.
    page_->registerFeatures({registerShellFeature, registerAccountsFeature});
    Router &router = page_->router();
    // The lambda runs when the router calls it, not here. It reads rig_ and database_ through this
    // at that time, so both must still be set whenever a page is opened.
    router.addControllerType<LoginController>(
        [this] { return std::make_unique<LoginController>(rig_->services(&database_->db())); });
    router.addControllerType<SignUpController>(
        [this] { return std::make_unique<SignUpController>(rig_->services(&database_->db())); });
    router.addControllerType<ForgotPasswordController>(
        [this] { return std::make_unique<ForgotPasswordController>(rig_->services(&database_->db())); });
    router.addControllerType<ResetPasswordController>(
        [this] { return std::make_unique<ResetPasswordController>(rig_->services(&database_->db())); });
    router.addControllerType<LocalLoginController>(
        [this] { return std::make_unique<LocalLoginController>(rig_->services(&database_->db())); });

    // The English texts, as a user sees them; installed last, so they are the ones looked up.
    translations_ = std::make_unique<AppTranslations>();
    translations_->setCurrentLanguage("en");
    // Installing does not pass ownership. Resetting translations_ in cleanup() destroys the
    // translator, and its destructor also takes it off the application.
    QCoreApplication::installTranslator(translations_.get());

    PageWindow shape;
    // signUpButtonReachableWithMessages() changes this size and goes back to 1000 x 1000, so keep
    // the two in step.
    shape.width = 1000;
    shape.height = 1000;
    shape.mirrored = false;
    shape.snackbar = PageWindow::Snackbar::none;
    // The account menu of the point of sale's app bar, with its local login dialog.
    shape.imports = {QStringLiteral("Tolvane.Accounts")};
    // A test turns the whole window right-to-left by setting rtl: LayoutMirroring follows it and
    // childrenInherit passes it down to the page. The menu stays invisible because only its login
    // dialog is used, reached through the object name accountMenu.
    shape.extra = QStringLiteral("    property bool rtl: false\n"
                                 "    LayoutMirroring.enabled: rtl\n"
                                 "    LayoutMirroring.childrenInherit: true\n"
                                 "    AccountMenu { visible: false }\n");
    // The inner parentheses make the assignment the tested value, so a null window fails init()
    // and Qt Test skips the test body instead of running it without a window.
    QVERIFY((window_ = page_->showWindow(shape)));
}

void TestPages::cleanup()
{
    // The page goes first because its controllers use the objects reset after it. The service that
    // answers the client goes last.
    window_ = nullptr;
    page_.reset();
    translations_.reset();
    client_.reset();
    rig_.reset();
    database_.reset();
    fixture_.reset();
}

void TestPages::cleanupTestCase()
{
    // Runs while the application object of QTEST_MAIN still exists, so what the registry holds is
    // not left to static destruction.
    registry().clear();
}

// One page is taken through three stages: an empty form, the privacy dialog, then a complete form.
// The order matters, since the last stage leads away to /pos.
void TestPages::signUpThroughThePage()
{
    QQuickItem *page = show("/signin", "signUpPage");
    QVERIFY(page);
    auto *controller = registry().tryFind<SignUpController>();
    QVERIFY(controller);
    // Lets the loading that comes with opening the page finish first. A request still under way
    // would otherwise arrive after clearRequests() and be counted against the empty form.
    QTRY_COMPARE_WITH_TIMEOUT(controller->salesReps().size(), 2, 15000);
    QTRY_VERIFY(!controller->busy() && controller->status() == St::none);

    // An empty form: every field says what it needs and nothing is sent.
    fixture_->service->clearRequests();
    click(page, "registerButton");
    QVERIFY(!findItem(page, "nameField")->property("errorText").toString().isEmpty());
    QVERIFY(!findItem(page, "phoneField")->property("errorText").toString().isEmpty());
    screenshot("signup_errors");
    // Keeps the event loop running for 50 ms so that a request sent by mistake has time to arrive.
    // Checked straight after the click, the list could be empty just because nothing had been
    // delivered yet.
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());

    // The privacy text in its dialog.
    click(page, "privacyLink");
    QObject *dialog = page->findChild<QObject *>("privacyDialog");
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->property("state").toInt(), 1, 15000);
    // The text is Spanish although init() chose English, so the expected words are not looked up
    // through the translator.
    QVERIFY(dialog->property("text").toString().startsWith("Política de privacidad"));
    screenshot("signup_privacy");
    QMetaObject::invokeMethod(dialog, "close");
    // The fields below may be covered until the dialog is gone, so typing waits for it.
    QTRY_VERIFY(!dialog->property("visible").toBool());

    type(page, "nameField", "Lina Haddad");
    type(page, "companyField", "Tienda Lina");
    type(page, "phoneField", "0612345678");
    type(page, "emailField", "lina@shop.test");
    type(page, "passwordField", "lina+pass");
    type(page, "confirmField", "lina+pass");
    screenshot("signup");
    click(page, "registerButton");
    // The rig records the routes that controllers ask for. Comparing the whole list also catches a
    // second or a different route asked for before /pos.
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList{"/pos"}, 15000);

    // The plus sign is deliberate: form encoding reads a bare + as a space, so an unescaped value
    // would arrive as "lina pass" and not match.
    QVERIFY(fixture_->service->passwordMatches("lina@shop.test", "lina+pass"));
    QCOMPARE(rig_->settings->values.value("is_logged_in"), QString("true"));
    // Only the hash is expected on the device, while the service above is checked with the
    // password itself.
    QCOMPARE(rig_->settings->values.value("password"), hashPassword("lina+pass"));
    const auto owner = database_->db().findUserByEmail("lina@shop.test");
    QVERIFY(owner);
    // The local row holds the name in capitals: "Lina Haddad" typed, "LINA HADDAD" stored.
    // value_or turns a missing name into an empty text, which fails the comparison cleanly.
    QCOMPARE(owner->name.value_or(""), QString("LINA HADDAD"));
}

void TestPages::signUpButtonReachableWithMessages_data()
{
    QTest::addColumn<QString>("code");
    // One language for each writing direction, since mirroring and text length both affect where
    // the button lands.
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

void TestPages::signUpButtonReachableWithMessages()
{
    QFETCH(QString, code);
    translations_->setCurrentLanguage(code);
    window_->setProperty("rtl", AppTranslations::isRightToLeft(code));
    // Makes the engine evaluate its translated bindings again. It has to follow
    // setCurrentLanguage(), or the texts would be read in the old language.
    page_->engine().retranslate();
    window_->resize(1280, 800);
    // A failing QVERIFY returns from the function at once. The guard still runs then, so size,
    // language and direction are put back on every way out.
    const auto restore = qScopeGuard([&] {
        window_->resize(1000, 1000);
        translations_->setCurrentLanguage("en");
        window_->setProperty("rtl", false);
        page_->engine().retranslate();
    });
    QQuickItem *page = show("/signin", "signUpPage");
    QVERIFY(page);
    auto *controller = registry().tryFind<SignUpController>();
    QVERIFY(controller);
    QTRY_COMPARE_WITH_TIMEOUT(controller->salesReps().size(), 2, 15000);
    QTRY_VERIFY(!controller->busy());
    // The resize reaches the page through the event loop. Measuring the button before the page is
    // 800 high would test the old 1000 x 1000 layout.
    QTRY_COMPARE(page->height(), qreal(800));

    // "Register" in whole in the window as the page opens; tapped with every field empty, the
    // fields show their messages and the button is still there, where a second tap finds it.
    QQuickItem *button = findItem(page, "registerButton");
    QVERIFY(button);
    // True only when the whole button lies inside the window, not just its top edge. In a window
    // 800 high, a button 40 high at y 770 ends at 810 and fails, although most of it can be seen.
    auto inWindow = [&] {
        const QRectF shown = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        return button->isVisible() && QRectF(0, 0, window_->width(), window_->height()).contains(shown);
    };
    QTRY_VERIFY(inWindow());
    screenshot("signup_1280x800_" + code);
    fixture_->service->clearRequests();
    click(page, "registerButton");
    // Each field is polled on its own, and its name is passed as the failure text so that the log
    // tells which message did not appear.
    for (const char *field : {"nameField", "companyField", "phoneField", "emailField", "passwordField"})
        QTRY_VERIFY2(!findItem(page, field)->property("errorText").toString().isEmpty(), field);
    QTRY_VERIFY(inWindow());
    screenshot("signup_1280x800_messages_" + code);
    // Only the name is filled in, so the second tap still meets an invalid form: the name's
    // message must go while nothing is sent.
    type(page, "nameField", "Lina Haddad");
    click(page, "registerButton");
    QTRY_VERIFY(findItem(page, "nameField")->property("errorText").toString().isEmpty());
    QTest::qWait(50);
    QVERIFY(fixture_->service->requests().isEmpty());
}

void TestPages::signInThroughThePage()
{
    fixture_->service->addAccount("Lina Haddad", "lina@shop.test", "lina+pass");
    // Stored before the page opens, because the controller copies it into the e-mail field when it
    // starts.
    rig_->settings->values.insert("email", "lina@shop.test");
    QQuickItem *page = show("/login", "loginPage");
    QVERIFY(page);
    auto *controller = registry().tryFind<LoginController>();
    QVERIFY(controller);
    QCOMPARE(controller->emailField()->text(), QString("lina@shop.test"));

    // A wrong password first: the form stays and says why.
    type(page, "passwordField", "wrong one");
    click(page, "loginButton");
    // Messages are recorded as kind, title and text joined by bars. The exact list means that the
    // refusal shows one message, and status none below means that the form can be sent again.
    QTRY_COMPARE_WITH_TIMEOUT(rig_->feedback.shown, QStringList{"snackbar|Error|Wrong password"}, 15000);
    QCOMPARE(controller->status(), St::none);
    screenshot("login");

    type(page, "passwordField", "lina+pass");
    click(page, "loginButton");
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList{"/pos"}, 15000);
    // The token is kept in two places, the settings and the credential store, and both must hold
    // the same one.
    QCOMPARE(rig_->secure.entries().value("jwt"), rig_->settings->values.value("jwt"));
    QVERIFY(database_->db().findUserByEmail("lina@shop.test"));
}

void TestPages::forgottenPasswordPages()
{
    fixture_->service->addAccount("Lina", "lina@shop.test", "old pass");
    QQuickItem *page = show("/forget", "forgotPasswordPage");
    QVERIFY(page);
    auto *forgot = registry().tryFind<ForgotPasswordController>();
    QVERIFY(forgot);
    type(page, "emailField", "lina@shop.test");
    screenshot("forget");
    click(page, "restoreButton");
    // The page changes from asking for the e-mail to asking for the code when this turns true, so
    // the visibility checks come after it.
    QTRY_VERIFY_WITH_TIMEOUT(forgot->codeSent(), 15000);
    QQuickItem *codeField = findItem(page, "codeField");
    QVERIFY(codeField);
    QTRY_VERIFY(codeField->isVisible());
    // The e-mail field is hidden but still in the item tree, which is why it can be found here.
    QVERIFY(!findItem(page, "emailField")->isVisible());

    // Typing the code box by box.
    const QString code = fixture_->service->pendingCode("lina@shop.test").value();
    QQuickItem *first = findItem(page, "codeBox0");
    QVERIFY(first);
    click(page, "codeBox0");
    // Keys are sent to the window and go to whatever has focus, so the first digit would be lost
    // without this wait.
    QTRY_VERIFY(first->hasActiveFocus());
    screenshot("forget_code");
    // Only the first box was clicked. The others get their digits because focus moves on by
    // itself, and the last digit submits the code, since no button is pressed before the route is
    // expected.
    for (const QChar c : code)
        QTest::keyClick(window_, c.toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList{"/resetPassword"}, 15000);

    // The rig only records the route, so the test opens the page itself with the arguments the
    // controller passed on. openQuietly() adds nothing to the recorded routes: the final list
    // below has /resetPassword once.
    rig_->openQuietly("/resetPassword", rig_->lastArguments);
    page = show("/resetPassword", "resetPasswordPage", rig_->lastArguments);
    QVERIFY(page);
    auto *reset = registry().tryFind<ResetPasswordController>();
    QVERIFY(reset);
    QVERIFY(reset->passwordHidden());
    // The controller starts with the password hidden, and one flag is expected to cover both
    // fields.
    QCOMPARE(findItem(page, "passwordField")->property("obscure").toBool(), true);
    QCOMPARE(findItem(page, "confirmField")->property("obscure").toBool(), true);
    type(page, "passwordField", "new pass");
    type(page, "confirmField", "new pass");
    screenshot("reset");
    click(page, "resetButton");
    // The list was not cleared, so the route from the code step is still in front of the new one.
    QTRY_COMPARE_WITH_TIMEOUT(rig_->routes, QStringList({"/resetPassword", "/login"}), 15000);
    QVERIFY(fixture_->service->passwordMatches("lina@shop.test", "new pass"));
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"

// The sign-up page carries the most labels of the account pages: one look per language, for
// scripts that render and texts that fit (saved when TOLVANE_SCREENSHOT_DIR is set, under xvfb).
// A refused local login, then the dialog again: both fields are empty, and what is typed next
// is all the e-mail field holds (not appended to the refused one).
void TestPages::localLoginOpensEmptyAfterAFailure()
{
    QVERIFY(show("/login", "loginPage"));   // the dialog's controller belongs to the route on view
    auto *dialog = qobject_cast<QObject *>(page_->item("accountMenu")->property("loginDialog").value<QObject *>());
    QVERIFY(dialog);
    // Waits for opened rather than visible, so typing starts when the dialog has finished opening.
    const auto openDialog = [&] {
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        QTRY_VERIFY(dialog->property("opened").toBool());
    };
    // Looks the field up on each call, so no item pointer is kept while the dialog closes and
    // opens again.
    const auto field = [&](const char *name) { return qobject_cast<QQuickItem *>(page_->sceneItem(name)); };
    // Clicks the inner input item, which is the one that takes focus, and waits for that focus
    // before sending keys to the window.
    const auto typeInto = [&](const char *name, const QString &keys) {
        auto *input = field(name)->property("input").value<QQuickItem *>();
        QVERIFY(input);
        page_->click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        for (const QChar c : keys)
            QTest::keyClick(window_, c.toLatin1());
    };

    openDialog();
    typeInto("localEmailField", "nobody@shop.test");
    typeInto("localPasswordField", "wrong pass");
    // Proves that the keys arrived. Without it, the check for empty fields after reopening could
    // pass because nothing had ever been typed.
    QCOMPARE(field("localEmailField")->property("text").toString(), QString("nobody@shop.test"));
    page_->click(qobject_cast<QQuickItem *>(page_->sceneItem("accessButton")));
    // A refusal closes the dialog too, which is what makes the second openDialog() a real
    // reopening.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_COMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|user_password_invalid"});
    QVERIFY(rig_->routes.isEmpty());

    openDialog();
    QCOMPARE(field("localEmailField")->property("text").toString(), QString());
    QCOMPARE(field("localPasswordField")->property("text").toString(), QString());
    typeInto("localEmailField", "ana@shop.test");
    QCOMPARE(field("localEmailField")->property("text").toString(), QString("ana@shop.test"));
    // The controller keeps its own copy of the text, so it is checked as well: a field that only
    // looks empty could still leave the refused address there.
    QCOMPARE(registry().tryFind<LocalLoginController>()->emailField()->text(), QString("ana@shop.test"));
    screenshot("local_login_after_failure");
}

void TestPages::signUpPageInEveryLanguage_data()
{
    QTest::addColumn<QString>("code");
    // The code is also the row name, so a failure report names the language.
    for (const char *code : {"ar", "es", "en", "fr", "tr", "ur", "zh", "hi", "pt"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestPages::signUpPageInEveryLanguage()
{
    QFETCH(QString, code);
    translations_->setCurrentLanguage(code);
    window_->setProperty("rtl", AppTranslations::isRightToLeft(code));
    page_->engine().retranslate();
    QQuickItem *page = show("/signin", "signUpPage");
    QVERIFY(page);
    // qtTrId() goes through the installed translator, and the other side is read straight from the
    // table for this code. A language that was not switched, or was shadowed by another
    // translator, shows up here.
    QCOMPARE(qtTrId("save"), translations_->translationKeys().value(code).value("save"));
    screenshot("signup_" + code);
    translations_->setCurrentLanguage("en");
    window_->setProperty("rtl", false);
    page_->engine().retranslate();
}
