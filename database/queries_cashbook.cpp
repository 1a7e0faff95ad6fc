// The cash book: incomes and expenses, deleted for good by their screens.

#include "database/appdatabase.h"
#include "database/queries_common.h"

namespace tolvane {

using namespace queries;

namespace {

// The row's timestamp always becomes the moment of the edit; the id picks the row and is not
// itself written.
template <class C>
bool updateEntry(AppDatabase &db, const C &set)
{
    if (!set.id.present() || set.id.isNull())
        throw InvalidDataError(QStringLiteral("An update of a cash entry needs the id of its row: %1").arg(set.toString()));
    const qint64 id = *set.id.value();
    C edited = set.copyWith(QDateTime::currentDateTime());
    edited.id = FieldValue<qint64>::absent();
    return db.update(edited, {whereId(id)}) > 0;
}

} // namespace

std::vector<Income> AppDatabase::activeIncomes() { return select<Income>({whereActive()}); }

std::vector<Outcome> AppDatabase::activeOutcomes() { return select<Outcome>({whereActive()}); }

qint64 AppDatabase::insertIncome(const IncomesCompanion &set) { return insert(set); }

qint64 AppDatabase::insertOutcome(const OutcomesCompanion &set) { return insert(set); }

int AppDatabase::deleteIncome(qint64 id) { return remove<Income>({whereId(id)}); }

int AppDatabase::deleteOutcome(qint64 id) { return remove<Outcome>({whereId(id)}); }

bool AppDatabase::updateIncome(const IncomesCompanion &set) { return updateEntry(*this, set); }

bool AppDatabase::updateOutcome(const OutcomesCompanion &set) { return updateEntry(*this, set); }

} // namespace tolvane
