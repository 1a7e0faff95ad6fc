#pragma once

#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "app/settings/currencies.h"
#include "database/settings.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tolvane {

class AppDatabase;
struct DemoStore;
struct Notice;
class FileDialogs;
class LanguageController;
class Services;

class Share;
class UrlOpener;

// The platform pieces the settings screen works with beside the page services, taken from the
// services (settingsEnvironment); tests give their own.
struct SettingsEnvironment
{
    FileDialogs *fileDialogs = nullptr;
    Share *share = nullptr;
    UrlOpener *urlOpener = nullptr;
    LanguageController *language = nullptr;   // optional: the currency names follow its changes
    std::function<QString()> appVersion;
    std::function<QString()> appBuild;
    QString supportDir;   // empty: the application support folder
    QString demoFolder;   // empty: <Documents>/tolvane/demo
    QString webHost;      // empty: the host this build was made for
};

// Over the services' file dialogs, share and URL opener, and their LanguageController when there
// is one. Throws MissingServiceError when one of the others is missing.
SettingsEnvironment settingsEnvironment(const Services &services);

// The host of the maker's web pages this build links to.
QString defaultWebHost();

// https://<host>/<page>?lang=<lang>, the language encoded as a query value.
QUrl webPageUrl(const QString &host, const QString &page, const QString &lang);

// State of the settings screen. Values are read once, by loadSettings; the switches, the
// currency and the logo are stored as soon as they change, the texts of
// the company card when it is saved. A change is reported as done only once it is on disk.
class SettingsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

    Q_PROPERTY(tolvane::TextController *businessName READ businessName CONSTANT)
    Q_PROPERTY(tolvane::TextController *extra READ extra CONSTANT)
    Q_PROPERTY(tolvane::TextController *address READ address CONSTANT)
    Q_PROPERTY(tolvane::TextController *tax READ tax CONSTANT)
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
    Q_PROPERTY(bool isEditingPrice READ isEditingPrice NOTIFY changed)
    Q_PROPERTY(bool isTicketShowing READ isTicketShowing NOTIFY changed)
    Q_PROPERTY(bool isAllowNegative READ isAllowNegative NOTIFY changed)
    Q_PROPERTY(bool isOutOfStock READ isOutOfStock NOTIFY changed)
    Q_PROPERTY(bool updatePrices READ updatePrices NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY appVersionChanged)
    Q_PROPERTY(tolvane::CurrencyModel *currencies READ currencies CONSTANT)
    Q_PROPERTY(QString currency READ currency NOTIFY currencyChanged)
    Q_PROPERTY(QString logoFile READ logoFile NOTIFY changed)
    Q_PROPERTY(QUrl logoUrl READ logoUrl NOTIFY changed)
    Q_PROPERTY(QString logoPath READ logoPath NOTIFY changed)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)

public:
    explicit SettingsController(const Services &services, QObject *parent = nullptr);
    SettingsController(const Services &services, SettingsEnvironment env, QObject *parent = nullptr);
    ~SettingsController() override;

    // Registry init step: loads the settings once control is back in the event loop, so the
    // page first shows the values the controller was made with.
    void onInit();

    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void loadAppVersion();
    // Each answers whether every write reached the disk.
    bool saveCompanyInfo();
    void loadDemo(Notice (*seed)(AppDatabase &, const QString &), const DemoStore &store);
    void importPicked(const QString &picked);
    Settings::Pairs companyInfo() const;
    bool saveTax();
    // The company card's save: the texts and the tax rate; the success snackbar only when all of
    // it is stored.
    Q_INVOKABLE void saveCompanyData();
    Q_INVOKABLE void setCurrency(const QString &code);

    Q_INVOKABLE void toggleEditingPrice(bool on);
    Q_INVOKABLE void toggleTicketShowing(bool on);
    Q_INVOKABLE void toggleAllowNegative(bool on);
    Q_INVOKABLE void toggleOutOfStock(bool on);
    Q_INVOKABLE void toggleUpdatePrices(bool on);


    Q_INVOKABLE void pickLogo();
    // Stores a copy of the image at `picked` as the logo; false when it could not be stored.
    bool storeLogo(const QString &picked);

    Q_INVOKABLE void openManualPage();
    Q_INVOKABLE void openCompanionPage();
    // false (and "Wrong URL" logged) when the platform could not open it.
    bool openExternalUrl(const QUrl &url);

    Q_INVOKABLE void signOut();

    // Database maintenance rows; each answer arrives as a snackbar or dialog.
    Q_INVOKABLE void resetDatabase();
    // The store of the chooser's tile `index`, by the operation of that store.
    Q_INVOKABLE void loadDemoStore(int index);
    Q_INVOKABLE void loadElectronicsDemo();
    Q_INVOKABLE void loadClothingDemo();
    Q_INVOKABLE void loadGroceryDemo();
    Q_INVOKABLE void loadFurnitureDemo();
    Q_INVOKABLE void loadToysDemo();
    Q_INVOKABLE void shareDatabaseBackup();
    Q_INVOKABLE void importDatabase();

    TextController *businessName() { return &businessName_; }
    TextController *extra() { return &extra_; }
    TextController *address() { return &address_; }
    TextController *tax() { return &tax_; }
    QString lang() const { return lang_; }
    bool isEditingPrice() const { return isEditingPrice_; }
    bool isTicketShowing() const { return isTicketShowing_; }
    bool isAllowNegative() const { return isAllowNegative_; }
    bool isOutOfStock() const { return isOutOfStock_; }
    bool updatePrices() const { return updatePrices_; }
    QString appVersion() const { return appVersion_; }
    CurrencyModel *currencies() { return &currencies_; }
    QString currency() const { return currency_; }
    QString logoFile() const { return logoFile_; }
    QUrl logoUrl() const;
    QString logoPath() const { return logoPath_; }
    bool isLoaded() const { return loaded_; }

    // Loaded only: nothing shows them.
    QString paperSize() const { return paperSize_; }
    QString capabilityProfile() const { return capabilityProfile_; }
    QString defaultFontStyle() const { return defaultFontStyle_; }
    QString characterEncoding() const { return characterEncoding_; }
    QString cutCommand() const { return cutCommand_; }
    QString feedLines() const { return feedLines_; }
    QString margin() const { return margin_; }
    // The signed-in account, for the reset and the import. Never shown.
    QString accountName() const { return accountName_; }
    QString accountEmail() const { return accountEmail_; }
    QString accountPasswordHash() const { return accountPasswordHash_; }

    // Where copies of the logo are kept: <support>/logo.
    QString logoFolder() const;


signals:
    void appVersionChanged();
    void currencyChanged();

private:
    QString read(const QString &key, const QString &fallback);
    bool write(const QString &key, const QString &value);
    void toggle(bool &flag, const QString &key, bool on);
    void reportWriteFailure();
    QString supportDir() const;

    SettingsEnvironment env_;
    TextController businessName_;
    TextController extra_;
    TextController address_;
    TextController tax_;
    QString paperSize_;
    QString capabilityProfile_;
    QString defaultFontStyle_;
    QString characterEncoding_;
    QString cutCommand_;
    QString feedLines_;
    QString margin_;
    QString lang_ = QStringLiteral("en");
    bool isEditingPrice_ = true;
    bool isTicketShowing_ = true;
    bool isAllowNegative_ = true;
    bool isOutOfStock_ = true;
    bool updatePrices_ = true;
    QString appVersion_;
    QString accountName_;
    QString accountEmail_;
    QString accountPasswordHash_;
    CurrencyModel currencies_;
    QString currency_ = QStringLiteral("EUR");
    QString logoFile_;
    QString logoPath_;
    bool loaded_ = false;
};

} // namespace tolvane
