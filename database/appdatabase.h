#pragma once

// The one database object of the process. Operations are plain synchronous member functions on
// the UI thread; none opens a transaction of its own unless it says so, and every error of the
// query layer or of SQLite reaches the caller unchanged (DatabaseError).

#include "database/appdatabasebase.h"

namespace tolvane {

class AppDatabase : public AppDatabaseBase
{
public:
    using AppDatabaseBase::AppDatabaseBase;

    // Users and permissions.
    bool isDatabaseEmpty();
};

} // namespace tolvane
