/*
 * Runs the settings screen: it loads the stored values into fields and flags, saves changes, keeps
 * the company logo, opens web pages and starts database jobs. onInit() queues loadSettings(),
 * which in turn queues loadAppVersion(), so the page exists before its values arrive. Small values
 * go straight through the settings, while reset, demo stores and import run as write requests
 * whose second function reports back here. File dialogs and sharing answer later through callbacks
 * that first check whether the controller still exists. The outside helpers come in through
 * SettingsEnvironment.
 */
#include "app/settings/settingscontroller.h"

#include "app/controls/validation.h"
#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/services.h"
#include "platform/folders.h"
#include "app/core/router.h"
#include "app/core/session.h"
#include "database/settings.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/backup.h"
#include "database/connection.h"
#include "database/demostores.h"
#include "app/core/feedback.h"
#include "database/firstrun.h"
#include "platform/filedialogs.h"
#include "platform/share.h"
#include "platform/urlopener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#ifndef TOLVANE_WEB_HOST
// Applies only when the build does not define the macro itself.
#define TOLVANE_WEB_HOST "tolvane.example"
#endif

namespace tolvane {

namespace {

// Used twice: as the filter of the file dialog and in storeLogo() to decide which suffixes a copy
// may keep.
const QStringList logoExtensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("webp")};

// A flag is on only for the exact text "true".
bool isOn(const QString &stored)
{
    return stored == QLatin1String("true");
}

// The counterpart of isOn(): what this writes, isOn() reads back as the same flag.
QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString sameFile(const QString &path)
{
    // The canonical path resolves links and relative parts, so two spellings of one file compare
    // equal. It is empty for a file that doesn't exist, which would make any two missing files
    // look the same; those are compared by their cleaned absolute path.
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

QString defaultWebHost()
{
    return QStringLiteral(TOLVANE_WEB_HOST);
}

QUrl webPageUrl(const QString &host, const QString &page, const QString &lang)
{
    // The page comes without a leading slash, as one is added here. Encoding the language keeps it
    // a single value: "en&x=1" becomes "en%26x%3D1" and adds no second parameter.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QLatin1Char('/') + page);
    // A stored language is only a value: whatever it holds must not add to the query.
    url.setQuery(QStringLiteral("lang=") + QString::fromLatin1(QUrl::toPercentEncoding(lang)),
                 QUrl::StrictMode);
    return url;
}

SettingsEnvironment settingsEnvironment(const Services &services)
{
    SettingsEnvironment env;
    env.fileDialogs = &services.need<FileDialogs>();
    env.share = &services.need<Share>();
    env.urlOpener = &services.need<UrlOpener>();
    // The language controller is optional and may be null here; the constructor tests it before
    // connecting.
    env.language = services.find<LanguageController>();
    env.appVersion = [] { return QCoreApplication::applicationVersion(); };
    // The build number is the version's last component ("1.0.3" is build 3).
    env.appBuild = [] {
        const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        // A version with fewer than three parts, such as "1.0", counts as build "1".
        return parts.size() > 2 ? parts.last() : QStringLiteral("1");
    };
    return env;
}

SettingsController::SettingsController(const Services &services, QObject *parent)
    : SettingsController(services, settingsEnvironment(services), parent)
{
}

SettingsController::SettingsController(const Services &services, SettingsEnvironment env, QObject *parent)
    : PageController(services, parent)
    , env_(std::move(env))
{
    // Later methods use these three pointers without testing them, so a missing one has to stop
    // the construction here.
    if (!env_.fileDialogs || !env_.share || !env_.urlOpener)
        throw MissingServiceError("the settings screen needs the file dialogs, share and the URL opener");
    if (env_.webHost.isEmpty())
        env_.webHost = defaultWebHost();
    // Queued: the names are read again once the new language is in force everywhere, whoever
    // heard of it first.
    if (env_.language)
        connect(env_.language, &LanguageController::languageApplied, this, [this] { currencies_.retranslate(); },
                Qt::QueuedConnection);
}

SettingsController::~SettingsController() = default;

void SettingsController::onInit()
{
    // Queued, so this returns before anything is read: the page first shows the members' initial
    // values, and loaded_ turns true only at the end of loadSettings().
    QMetaObject::invokeMethod(this, &SettingsController::loadSettings, Qt::QueuedConnection);
    emit changed();
}

QString SettingsController::read(const QString &key, const QString &fallback)
{
    return settings_.valueOr(key, fallback);
}

bool SettingsController::write(const QString &key, const QString &value)
{
    return settings_.writeValue(key, value);
}

void SettingsController::reportWriteFailure()
{
    showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
}

QString SettingsController::supportDir() const
{
    // A folder set in the environment wins over the platform's; the logo, the backup and the
    // import all go through this choice.
    return env_.supportDir.isEmpty() ? folders::support() : env_.supportDir;
}

QString SettingsController::logoFolder() const
{
    return QDir(supportDir()).filePath(QStringLiteral("logo"));
}

QUrl SettingsController::logoUrl() const
{
    // storeLogo() keeps the path with native separators, while a file URL is built from forward
    // slashes, hence the conversion.
    return logoFile_.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir::fromNativeSeparators(logoFile_));
}

void SettingsController::loadSettings()
{
    businessName_.setText(read(keys::businessName, QString()));
    extra_.setText(read(keys::extra, QString()));
    address_.setText(read(keys::address, QString()));
    // The fallbacks in this method fill the members but are not written back, so a missing rate
    // shows as "20" while the store stays without one.
    tax_.setText(read(keys::tax, QStringLiteral("20")));

    const QString storedCurrency = read(keys::currency, QStringLiteral("EUR"));
    lang_ = read(keys::lang, QStringLiteral("en"));

    paperSize_ = read(keys::paperSize, QStringLiteral("mm80"));
    capabilityProfile_ = read(keys::capabilityProfile, QStringLiteral("default"));
    defaultFontStyle_ = read(keys::defaultFontStyle, QStringLiteral("normal"));
    characterEncoding_ = read(keys::characterEncoding, QStringLiteral("UTF-8"));
    cutCommand_ = read(keys::cutCommand, QStringLiteral("default"));
    feedLines_ = read(keys::feedLines, QStringLiteral("2"));
    logoPath_ = read(keys::logoPath, QString());
    margin_ = read(keys::margin, QStringLiteral("5"));
    // Whether the file still exists is not asked: the preview then shows nothing.
    if (!logoPath_.isEmpty())
        logoFile_ = logoPath_;

    // Not for editing: these three are kept for resetDatabase(), which hands them to its job.
    accountName_ = read(keys::name, QString());
    accountEmail_ = read(keys::email, QString());
    accountPasswordHash_ = read(keys::password, QString());

    // The fallback makes an absent flag count as on, whereas a stored text other than "true"
    // counts as off.
    isEditingPrice_ = isOn(read(keys::isEditingPrice, QStringLiteral("true")));
    isTicketShowing_ = isOn(read(keys::isTicketShowing, QStringLiteral("true")));
    isAllowNegative_ = isOn(read(keys::isAllowNegative, QStringLiteral("true")));
    isOutOfStock_ = isOn(read(keys::isOutOfStock, QStringLiteral("true")));
    updatePrices_ = isOn(read(keys::updatePrices, QStringLiteral("true")));

    if (storedCurrency != currency_) {
        currency_ = storedCurrency;
        emit currencyChanged();
    }

    // The version of the previous run shows until the platform's replaces it.
    QMetaObject::invokeMethod(this, &SettingsController::loadAppVersion, Qt::QueuedConnection);
    // Although loadAppVersion() was queued just above, it runs only after this method has
    // returned, so the stored version can't overwrite the platform's.
    const QString storedVersion = read(keys::appVersion, QString());
    if (storedVersion != appVersion_) {
        appVersion_ = storedVersion;
        emit appVersionChanged();
    }
    loaded_ = true;
    emit changed();
}

void SettingsController::loadAppVersion()
{
    // The two functions are optional; without one its text is empty, and that empty text is shown
    // and stored like a real one.
    const QString version = env_.appVersion ? env_.appVersion() : QString();
    const QString build = env_.appBuild ? env_.appBuild() : QString();
    if (version != appVersion_) {
        appVersion_ = version;
        emit appVersionChanged();
    }
    // Stored for the next start, where loadSettings() shows this version until the platform's is
    // in.
    write(keys::appVersion, version);
    write(keys::appBuild, build);
    emit changed();
}

Settings::Pairs SettingsController::companyInfo() const
{
    // Stored as typed: not trimmed, empty stays empty.
    return {{keys::businessName, businessName_.text()}, {keys::extra, extra_.text()},
            {keys::address, address_.text()}};
}

bool SettingsController::saveCompanyInfo()
{
    // One call for the three texts, so they are stored together or not at all.
    return settings_.writeValues(companyInfo());
}

bool SettingsController::saveTax()
{
    QString rate = tax_.text();
    // A decimal comma is accepted: "7,5" is checked and stored as "7.5". Only this copy changes,
    // the field keeps what was typed.
    rate.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty result means that the input passed; otherwise it holds the message to show.
    if (!validateInput(rate, 1, 50, QStringLiteral("number")).isEmpty())
        return false;
    return write(keys::tax, rate);
}

void SettingsController::saveCompanyData()
{
    QString rate = tax_.text();
    rate.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString taxProblem = validateInput(rate, 1, 50, QStringLiteral("number"));

    // One write of the box: the company texts, with the rate when it is a number.
    Settings::Pairs values = companyInfo();
    if (taxProblem.isEmpty())
        values.append({keys::tax, rate});
    // A bad rate doesn't hold back the company texts: they are written without it, and the rate
    // stored before stays in place.
    const bool stored = settings_.writeValues(values);
    if (!taxProblem.isEmpty()) {
        // The message is translated already.
        showError(taxProblem);
        return;
    }
    if (!stored) {
        reportWriteFailure();
        return;
    }
    showKey(QStringLiteral("company_settings"), QStringLiteral("Settings saved successfully"));
}

void SettingsController::setCurrency(const QString &code)
{
    // Choosing the current currency again causes neither a write nor a signal.
    if (code == currency_)
        return;
    const QString previous = currency_;
    // Unlike toggle(), this shows the choice before it is stored. If going from EUR to USD fails
    // to store, the page gets two signals, one for USD and one for the return to EUR.
    currency_ = code;
    emit currencyChanged();
    if (!write(keys::currency, code)) {
        currency_ = previous;
        emit currencyChanged();
        reportWriteFailure();
    }
}

// `flag` refers to the controller's own member, so one method serves the five switches; flag and
// key must belong together, as the next start loads the flag from that key.
void SettingsController::toggle(bool &flag, const QString &key, bool on)
{
    // The switch moves once the choice is stored; a failed write leaves it where it was.
    if (write(key, flagText(on)))
        flag = on;
    else
        reportWriteFailure();
    // Sent after a failure too, so that the page reads the unchanged flag again.
    emit changed();
}

void SettingsController::toggleEditingPrice(bool on) { toggle(isEditingPrice_, keys::isEditingPrice, on); }
void SettingsController::toggleTicketShowing(bool on) { toggle(isTicketShowing_, keys::isTicketShowing, on); }
void SettingsController::toggleAllowNegative(bool on) { toggle(isAllowNegative_, keys::isAllowNegative, on); }
void SettingsController::toggleOutOfStock(bool on) { toggle(isOutOfStock_, keys::isOutOfStock, on); }
void SettingsController::toggleUpdatePrices(bool on) { toggle(updatePrices_, keys::updatePrices, on); }

void SettingsController::pickLogo()
{
    // The dialog answers through a callback, possibly after this page is gone; the QPointer is
    // then null and the answer is dropped. No picked path means no change.
    QPointer<SettingsController> self(this);
    env_.fileDialogs->pickFileToOpen(translated(QStringLiteral("choose_your_company_logo")), logoExtensions,
                                     [self](const std::optional<QString> &picked) {
                                         if (self && picked)
                                             self->storeLogo(*picked);
                                     });
}

bool SettingsController::storeLogo(const QString &picked)
{
    // The stored copy itself: nothing to copy, and copying would destroy it.
    if (!logoPath_.isEmpty() && sameFile(picked) == sameFile(logoPath_)) {
        logoFile_ = logoPath_;
        emit changed();
        return true;
    }

    // A folder and a name of our own: a logo never lands on a category or product image.
    const QString folder = logoFolder();
    // "Photo.JPG" gives "jpg". A suffix outside the list becomes "png", which affects only the
    // name of the copy; the picture is not converted here.
    QString suffix = QFileInfo(picked).suffix().toLower();
    if (!logoExtensions.contains(suffix))
        suffix = QStringLiteral("png");
    // A new name per pick, so the stored logo stays intact until its successor is in place.
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    QString target;
    do {
        // The stamp goes up by one at each try: if logo_1000.png exists, the next candidate is
        // logo_1001.png. The loop ends with a name that is not taken.
        target = QDir::toNativeSeparators(
            QDir(folder).filePath(QStringLiteral("logo_%1.%2").arg(stamp++).arg(suffix)));
    } while (QFileInfo::exists(target));

    // The order matters: the folder has to exist before the copy, and a picked path that is
    // missing or is a folder stops here before copying starts.
    const bool copied = QDir().mkpath(folder) && QFileInfo(picked).isFile() && copyFileReplacing(picked, target);
    if (!copied) {
        qWarning().noquote() << "Error al guardar el logo: " + picked;
        // Clears away what a failed copy may have left. The name was free before, so no older file
        // is lost.
        QFile::remove(target);
        reportWriteFailure();
        return false;
    }
    // The path is stored only after the copy is complete. If storing fails, the new copy goes and
    // the settings still name the previous logo, whose file has not been touched.
    if (!write(keys::logoPath, target)) {
        QFile::remove(target);
        reportWriteFailure();
        return false;
    }
    // The previous copy is ours to drop once the new one is the stored logo.
    const QString previous = logoPath_;
    // The old file is removed only if it lies in the same folder as the new copy. A stored path
    // that points elsewhere, perhaps to a file the user keeps, is left alone.
    if (!previous.isEmpty() && sameFile(previous) != sameFile(target)
        && QFileInfo(previous).absolutePath() == QFileInfo(target).absolutePath())
        QFile::remove(previous);
    logoPath_ = target;
    logoFile_ = target;
    emit changed();
    return true;
}

void SettingsController::openManualPage()
{
    // The page opens in the language that loadSettings() read.
    openExternalUrl(webPageUrl(env_.webHost, QStringLiteral("manual.php"), lang_));
}

void SettingsController::openCompanionPage()
{
    openExternalUrl(webPageUrl(env_.webHost, QStringLiteral("quenmark.php"), lang_));
}

bool SettingsController::openExternalUrl(const QUrl &url)
{
    if (env_.urlOpener->openUrl(url))
        return true;
    qWarning() << "Wrong URL";
    return false;
}

void SettingsController::signOut()
{
    // The qualification is needed: inside the class, plain signOut would find this method and not
    // the free function.
    tolvane::signOut(settings_, router_);
}

void SettingsController::resetDatabase()
{
    // The first function works on the database and gets copies of the account values, so it
    // doesn't touch the controller's members. The second receives the result and may use the
    // controller.
    startWrite<Notice>(
        [email = accountEmail_, name = accountName_, hash = accountPasswordHash_](AppDatabase &db) {
            return tolvane::resetDatabase(db, email, name, hash);
        },
        [this](Notice &outcome) { feedback_.tell(outcome); });
}

void SettingsController::loadDemo(Notice (*seed)(AppDatabase &, const QString &), const DemoStore &store)
{
    // The folder is settled before the job starts, so the job needs nothing from env_. A folder
    // set in the environment takes the place of the one in the documents.
    const QString folder = env_.demoFolder.isEmpty() ? folders::appDocuments(QStringLiteral("demo")) : env_.demoFolder;
    startWrite<Notice>([seed, folder](AppDatabase &db) { return seed(db, folder); },
                       [this, label = store.label](Notice &outcome) {
                           // The seeder's own notice is passed on in either case; the "store
                           // loaded" message comes on top of it only after success.
                           feedback_.tell(outcome);
                           if (outcome.ok)
                               showFixed(QStringLiteral("Done"),
                                         translated(label) + QStringLiteral(" store loaded successfully"));
                       });
}

void SettingsController::loadElectronicsDemo()
{
    loadDemo(seedElectronicsStore, electronicsStore());
}

void SettingsController::loadClothingDemo()
{
    loadDemo(seedClothingStore, clothingStore());
}

void SettingsController::loadGroceryDemo()
{
    loadDemo(seedGroceryStore, groceryStore());
}

void SettingsController::loadFurnitureDemo()
{
    loadDemo(seedFurnitureStore, furnitureStore());
}

void SettingsController::loadToysDemo()
{
    loadDemo(seedToysStore, toysStore());
}

void SettingsController::loadDemoStore(int index)
{
    // The chooser's order.
    static constexpr void (SettingsController::*loads[])() = {
        &SettingsController::loadElectronicsDemo, &SettingsController::loadClothingDemo,
        &SettingsController::loadGroceryDemo, &SettingsController::loadFurnitureDemo,
        &SettingsController::loadToysDemo};
    // The index is the tile's row in the chooser, so 2 loads the grocery store. A number outside
    // the table is ignored; a new store needs its entry at the matching position.
    if (index >= 0 && index < int(std::size(loads)))
        (this->*loads[index])();
}

void SettingsController::shareDatabaseBackup()
{
    const std::optional<QString> file = databaseFileToShare(settings_, supportDir());
    if (!file)
        return;
    // Sharing may finish after the page has closed, hence the guarded pointer. Outcomes other than
    // Failed pass without a message.
    QPointer<SettingsController> self(this);
    env_.share->shareFile(*file, translated(QStringLiteral("tolvane_database_backup")),
                          [self](Share::Outcome outcome, const QString &error) {
                              // A backup the user believes made but that is not there is worse
                              // than none: the reason is shown.
                              if (self && outcome == Share::Outcome::Failed)
                                  self->showError(error);
                          });
}

void SettingsController::importDatabase()
{
    QPointer<SettingsController> self(this);
    env_.fileDialogs->pickFileToOpen(translated(QStringLiteral("import_tolvane_db")), {QStringLiteral("tolvane")},
                                     [self](const std::optional<QString> &picked) {
                                         if (self && picked)
                                             self->importPicked(*picked);
                                     });
}

void SettingsController::importPicked(const QString &picked)
{
    // The checks and the copy run as a request; the settings are written here, on their own
    // thread, once the copy is in place.
    struct Imported
    {
        Notice notice;
        // Path of the installed copy, filled in by the callback during the import and needed
        // afterwards for the settings or for removing the file.
        QString installed;
    };
    startWrite<Imported>(
        [picked, supportDir = supportDir()](AppDatabase &db) {
            Imported imported;
            // The callback only notes the path and returns true; storing it is left to the second
            // function below.
            imported.notice = tolvane::importDatabase(
                db, picked,
                [&imported](const QString &path) {
                    imported.installed = path;
                    return true;
                },
                supportDir);
            return imported;
        },
        [this](Imported &imported) {
            // If the new path can't be stored, the settings still name the former database. The
            // copy just installed would then belong to nothing, so it is removed, and the success
            // notice is replaced by an error before it is shown.
            if (imported.notice.ok && !settings_.writeValue(keys::db, imported.installed)) {
                QFile::remove(imported.installed);
                imported.notice = Notice::dialog(false, QStringLiteral("Error"),
                                                 QStringLiteral("Error importing database the settings could not be saved"));
            }
            feedback_.tell(imported.notice);
        });
}

} // namespace tolvane
