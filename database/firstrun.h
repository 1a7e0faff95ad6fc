#pragma once

// The default rows every database holds (the owner with full access, and the placeholder
// category, client, provider and product, each id 1 in an empty database), and the reset.

#include <QString>

namespace tolvane {

class AppDatabase;
class Feedback;

// Inserts whichever default rows are missing, in one transaction (a savepoint inside another
// transaction). Throws DatabaseError; nothing of this run remains after a failure.
void insertDefaultRows(AppDatabase &db, const QString &email, const QString &name, const QString &passwordHash);

// The same for the screens: never throws. Logs the outcome and tells the user of a failure.
// Returns whether the rows are in place.
bool populateDefaultData(AppDatabase &db, Feedback &feedback, const QString &email, const QString &name,
                         const QString &passwordHash);

// Empties every table in creation order and clears the AUTOINCREMENT counters, in one
// transaction. Throws DatabaseError.
void clearAllTables(AppDatabase &db);

// Clears and refills the database in one transaction: when anything fails nothing is cleared.
// The owner that is put back is the owner row of the database (its lowest-id user) when there is
// one; the given values are used only for a database without users. Never throws; tells the user
// the outcome and returns whether the reset happened.
bool resetDatabase(AppDatabase &db, Feedback &feedback, const QString &email, const QString &name,
                   const QString &passwordHash);

} // namespace tolvane
