#pragma once

#include <QString>

// Every key of the settings box, spelled exactly as stored. Keys are case-sensitive and mix two
// styles on purpose ("role_id" and "roleid" are different keys). Readers keep their own default
// beside their read and never write it back; absent and empty values differ.
namespace tolvane::keys {

// Session and account
inline const QString deviceId = QStringLiteral("device_id");         // start page; read by route decision, login, sign-up
inline const QString email = QStringLiteral("email");                // login, sign-up, local login; removed by local logout
inline const QString name = QStringLiteral("name");                  // login, sign-up; read by start page, settings
inline const QString password = QStringLiteral("password");          // login, sign-up: always the hashed form
inline const QString userId = QStringLiteral("user_id");             // login, sign-up; no reader
inline const QString jwt = QStringLiteral("jwt");                    // login, sign-up; no reader (the credential entry is read)
inline const QString isRegistered = QStringLiteral("is_registered"); // login, sign-up; read by route decision
inline const QString isLoggedIn = QStringLiteral("is_logged_in");    // login, sign-up, sign-out; read by route decision, language change
inline const QString roleId = QStringLiteral("role_id");             // login, sign-up, local login; read by the drawer
inline const QString username = QStringLiteral("username");          // local login; read by the point of sale
inline const QString status = QStringLiteral("status");              // sign-up, local login; read when sales are saved
inline const QString creatorRoleId = QStringLiteral("roleid");       // never written; creator id stamped on new rows
inline const QString appVersion = QStringLiteral("app_version");     // settings, sign-up; read by settings
inline const QString appBuild = QStringLiteral("app_build");         // settings, sign-up; no reader

// Business
inline const QString lang = QStringLiteral("lang");                  // language change; read widely
inline const QString businessName = QStringLiteral("businessName");  // company card; tickets and documents
inline const QString extra = QStringLiteral("extra");                // company card; tickets, sale invoice
inline const QString address = QStringLiteral("address");            // company card; tickets, sale invoice
inline const QString tax = QStringLiteral("tax");                    // tax card, "." as separator
inline const QString currency = QStringLiteral("currency");          // currency choice
inline const QString logoPath = QStringLiteral("logoPath");          // logo picker; tickets and documents

// Point-of-sale and purchase switches ("true" / "false")
inline const QString isEditingPrice = QStringLiteral("isEditingPrice");
inline const QString isTicketShowing = QStringLiteral("isTicketShowing");
inline const QString isAllowNegative = QStringLiteral("isAllowNegative");
inline const QString isOutOfStock = QStringLiteral("isOutOfStock");
inline const QString updatePrices = QStringLiteral("updatePrices");  // read by purchase entry

// Printer
inline const QString printerConnection = QStringLiteral("printer_connection"); // "usb", "lan" or "bluetooth"
inline const QString printer = QStringLiteral("printer");                       // chosen spooler printer
inline const QString printerIp = QStringLiteral("printerIp");
inline const QString printerPort = QStringLiteral("printerPort");
inline const QString bluetoothPrinter = QStringLiteral("bluetooth_printer");    // no reader
// Never written: their readers' defaults always apply.
inline const QString printerType = QStringLiteral("printerType");
inline const QString paperSize = QStringLiteral("paperSize");
inline const QString capabilityProfile = QStringLiteral("capabilityProfile");
inline const QString defaultFontStyle = QStringLiteral("defaultFontStyle");
inline const QString characterEncoding = QStringLiteral("characterEncoding");
inline const QString cutCommand = QStringLiteral("cutCommand");
inline const QString feedLines = QStringLiteral("feedLines");
inline const QString margin = QStringLiteral("margin");

// Other
inline const QString db = QStringLiteral("db");                      // database import; read when the database opens
inline const QString isDarkMode = QStringLiteral("isDarkMode");      // never written; read by the theme

} // namespace tolvane::keys

// Entries of the platform's secure credential store (not in the box).
namespace tolvane::credentialEntries {

inline const QString deviceSalt = QStringLiteral("_device_salt");    // written once by the settings store
inline const QString jwt = QStringLiteral("jwt");                    // login; read by the route decision
// The box key's entry name is derived from the salt: StorageService::secureKeyEntryName.

} // namespace tolvane::credentialEntries
