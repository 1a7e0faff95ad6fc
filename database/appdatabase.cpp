#include "database/appdatabase.h"

namespace tolvane {

bool AppDatabase::isDatabaseEmpty()
{
    return select<User>({}, {}, 1).empty();
}

} // namespace tolvane
