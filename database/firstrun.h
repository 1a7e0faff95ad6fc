#pragma once

// The default rows every database holds (the owner with full access, and the placeholder
// category, client, provider and product, each id 1 in an empty database), and the reset.

#include "database/notice.h"

#include <QString>

namespace tolvane {

class AppDatabase;

// Inserts whichever default rows are missing, in one transaction (a savepoint inside another
// transaction). Throws DatabaseError; nothing of this run remains after a failure.
void insertDefaultRows(AppDatabase &db, const QString &email, const QString &name, const QString &passwordHash);

// The same for the screens: never throws. Logs the outcome; a failure comes back with what the
// user is told.
Notice populateDefaultData(AppDatabase &db, const QString &email, const QString &name,
                            const QString &passwordHash);

// Empties every table in creation order and clears the AUTOINCREMENT counters, in one
// transaction. Throws DatabaseError.
void clearAllTables(AppDatabase &db);

// Clears and refills the database in one transaction: when anything fails nothing is cleared.
// The owner that is put back is the owner row of the database (its lowest-id user) when there is
// one; the given values are used only for a database without users. Never throws; answers what
// the user is told.
Notice resetDatabase(AppDatabase &db, const QString &email, const QString &name,
                      const QString &passwordHash);

} // namespace tolvane
