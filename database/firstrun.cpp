/*
 * Fills a database with the rows the application starts from, and on a reset empties and refills
 * it. insertDefaultRows and clearAllTables do the work and let exceptions through;
 * populateDefaultData and resetDatabase wrap them, log the outcome and turn it into a Notice. A
 * reset runs both steps inside one outer transaction, in which their own transactions nest.
 * Clearing has to come first, since the inserts skip a row they still find.
 */
#include "database/firstrun.h"

#include "database/appdatabase.h"

#include <QDebug>

namespace tolvane {

namespace {
const QString noPhoto = QStringLiteral("assets/images/no-photos.png");
} // namespace

void insertDefaultRows(AppDatabase &db, const QString &email, const QString &name, const QString &passwordHash)
{
    db.transaction([&] {
        // Each block looks its row up first, so running this again adds no second copy; a user
        // already holding this e-mail keeps the stored name, password and permissions.
        if (!db.findUserByEmail(email)) {
            const qint64 owner = db.insert(UsersCompanion{.name = name.toUpper(), .email = email, .password = passwordHash,
                                                          .status = 2, .roleid = 1, .timestamp = QDateTime::currentDateTime(),
                                                          .active = true});
            // Needs the id returned by the insert above, so the permission row is written only
            // along with a new owner.
            db.insert(UserPermissionsCompanion{.userId = owner, .screen = "all", .canAccess = true});
        }
        if (!db.findCategoryByName(QStringLiteral("NO CATEGORY")))
            db.insert(CategoriesCompanion{.name = "NO CATEGORY", .image = noPhoto, .roleid = 1,
                                          .timestamp = QDateTime::currentDateTime(), .active = true});
        if (!db.findDefaultClient())
            db.insert(ClientsCompanion{.name = "CLIENT", .contact = "#", .roleid = 1,
                                       .timestamp = QDateTime::currentDateTime(), .active = true});
        if (!db.findDefaultProvider())
            db.insert(ProvidersCompanion{.name = "PROVIDER", .contact = "#", .roleid = 1,
                                         .timestamp = QDateTime::currentDateTime(), .active = true});
        if (!db.findProductByName(QStringLiteral("NO PRODUCT")))
            // categoryid is the id "NO CATEGORY" receives in an empty database.
            db.insert(ProductsCompanion{.barcode = "NO PRODUCT", .name = "NO PRODUCT", .description = "NO PRODUCT",
                                        .image = noPhoto, .initQty = 0, .cost = 0.0, .price = 0.0, .categoryid = 1,
                                        .roleid = 1, .timestamp = QDateTime::currentDateTime(), .active = true});
    });
}

Notice populateDefaultData(AppDatabase &db, const QString &email, const QString &name,
                            const QString &passwordHash)
{
    try {
        insertDefaultRows(db, email, name, passwordHash);
        qDebug().noquote() << "Database populated successfully.";
        return Notice::done();
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error populating database: " + QString::fromUtf8(e.what());
        return Notice::snackbar(false, QStringLiteral("Error"),
                                 QStringLiteral("Failed to populate database. Please try again."));
    }
}

void clearAllTables(AppDatabase &db)
{
    db.transaction([&] {
        for (const TableObject *table : db.allTables())
            db.sql().execute(QStringLiteral("DELETE FROM ") + quoted(table->actualTableName()) + QLatin1Char(';'));
        // Without this the counters would go on from the old highest ids, and after a reset "NO
        // CATEGORY" would miss id 1, which "NO PRODUCT" stores as its categoryid.
        db.sql().execute(QStringLiteral("DELETE FROM sqlite_sequence;"));
    });
}

Notice resetDatabase(AppDatabase &db, const QString &email, const QString &name,
                      const QString &passwordHash)
{
    // The try stands outside the transaction: an exception has to leave the lambda for the
    // rollback to happen, and only then becomes a Notice.
    try {
        db.transaction([&] {
            // Settled before clearAllTables deletes the owner row; the stored password goes back
            // as it is, while the name passes through toUpper again.
            QString ownerEmail = email, ownerName = name, ownerPassword = passwordHash;
            // The owner row, not the session's e-mail: a staff login replaces "email".
            if (const auto owner = db.ownerUser()) {
                ownerEmail = owner->email.value_or(QString());
                ownerName = owner->name.value_or(QString());
                ownerPassword = owner->password;
            }
            clearAllTables(db);
            insertDefaultRows(db, ownerEmail, ownerName, ownerPassword);
        });
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error resetting database: " + QString::fromUtf8(e.what());
        return Notice::snackbar(false, QStringLiteral("Error"), QStringLiteral("Failed to reset database."));
    }
    qDebug().noquote() << "Database reset and repopulated successfully.";
    return Notice::snackbar(true, QStringLiteral("Success"), QStringLiteral("Database reset successfully."));
}

} // namespace tolvane
