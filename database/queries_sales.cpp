// Sales, purchases, clients and providers; invoice numbering and the cash-paid figures that
// keep the cash book in step with an invoice.

#include "database/appdatabase.h"
#include "database/queries_common.h"

#include <limits>

namespace tolvane {

using namespace queries;

namespace {

Conditions cashPaidLinesOf(const QString &invoice)
{
    return {whereEquals(QStringLiteral("invoice"), invoice),
            whereEquals(QStringLiteral("paid"), codeOf(PaymentCode::Cash)), whereActive()};
}

} // namespace

std::vector<Sale> AppDatabase::activeSales() { return select<Sale>({whereActive()}); }

SaleRows AppDatabase::activeSaleRows()
{
    // Read backwards along the ids: newest first with no sort. A damaged value fails the read as
    // it fails the records' (values::wholeNumber and the seconds' range).
    auto st = sql().prepare(QStringLiteral(
        R"(SELECT "id", "date", "qty", "price", "productid", "clientid", "paid", "user", "invoice" )"
        R"(FROM "sales" WHERE "active" = 1 ORDER BY "id" DESC;)"));
    SaleRows out;
    std::string previous;
    while (st.step()) {
        SaleRow &row = out.rows.emplace_back();
        row.id = values::wholeNumber(st.cell(0));
        row.seconds = values::wholeNumber(st.cell(1));
        if (!values::secondsInRange(row.seconds))
            throw DatabaseError(QStringLiteral("The date-time of %1 seconds lies outside the years 1 to 9999").arg(row.seconds));
        row.qty = values::wholeNumber(st.cell(2));
        const values::Cell price = st.cell(3);
        if (price.type() == values::Cell::Type::Null)
            throw DatabaseError(QStringLiteral("Null value where a number belongs"));
        values::fromSql(price.value(), row.price);
        row.productid = values::wholeNumber(st.cell(4));
        row.clientid = values::wholeNumber(st.cell(5));
        row.paid = values::wholeNumber(st.cell(6));
        row.user = values::wholeNumber(st.cell(7));
        // The lines of an invoice come together: they share one copy of its code.
        const values::Cell invoice = st.cell(8);
        if (invoice.type() == values::Cell::Type::Null)
            throw DatabaseError(QStringLiteral("Null value where a text belongs"));
        const std::string_view bytes = invoice.textBytes();
        if (out.invoices.empty() || bytes != previous) {
            QString code;
            values::fromSql(invoice.value(), code);
            out.invoices.append(code);
            previous.assign(bytes);
        }
        row.invoice = qint32(out.invoices.size() - 1);
    }
    out.invoices.squeeze();
    return out;
}

std::vector<Sale> AppDatabase::salesOfClient(qint64 clientId)
{
    return select<Sale>({whereEquals(QStringLiteral("clientid"), clientId)});
}

qint64 AppDatabase::insertSale(const SalesCompanion &set) { return insert(set); }

void AppDatabase::deactivateSale(qint64 id)
{
    SalesCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

namespace {

// As invoiceSequenceOf, on the code's UTF-8 bytes: the dash, the slash and the digits it looks
// for are bytes that no longer character's encoding holds.
qint64 sequenceOfBytes(std::string_view code)
{
    const size_t dash = code.find('-');
    if (dash == std::string_view::npos || code.find('-', dash + 1) != std::string_view::npos)
        return 0;
    const std::string_view rest = code.substr(dash + 1);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || rest.find('/', slash + 1) != std::string_view::npos)
        return 0;
    // Plain digits only: no sign, no blanks (the point of sale writes none); a number past the
    // largest whole number is none.
    const std::string_view number = rest.substr(0, slash);
    if (number.empty())
        return 0;
    qint64 value = 0;
    for (const char c : number) {
        if (c < '0' || c > '9')
            return 0;
        const int digit = c - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

qint64 AppDatabase::nextInvoiceNumber()
{
    // The highest number in use, not the number of the newest row: editing a line restamps it,
    // and an old number handed out again would merge two sales into one invoice.
    // Lines of one invoice are written together, so skipping repeats of the previous code
    // spares the parsing without the sort a DISTINCT would cost. The codes are read as their
    // bytes: a million of them made into texts cost more than the scan.
    auto st = sql().prepare(QStringLiteral(R"(SELECT "invoice" FROM "sales";)"));
    qint64 highest = 0;
    std::string previous;
    bool first = true;
    while (st.step()) {
        const std::string_view code = st.cell(0).textBytes();
        if (!first && code == previous)
            continue;
        first = false;
        highest = std::max(highest, sequenceOfBytes(code));
        previous.assign(code);
    }
    if (highest == std::numeric_limits<qint64>::max())
        throw DatabaseError(QStringLiteral("No invoice number is left after %1").arg(highest));
    return highest + 1;
}

qint64 AppDatabase::invoiceSequenceOf(const QString &invoice)
{
    const QByteArray bytes = invoice.toUtf8();
    return sequenceOfBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
}

double AppDatabase::cashPaidInvoiceTotal(const QString &invoice)
{
    double total = 0.0;
    for (const Sale &s : select<Sale>(cashPaidLinesOf(invoice)))
        total += s.price * double(s.qty);
    return total;
}

std::optional<QDateTime> AppDatabase::earliestCashPaidSaleDate(const QString &invoice)
{
    std::optional<QDateTime> earliest;
    for (const Sale &s : select<Sale>(cashPaidLinesOf(invoice))) {
        if (!earliest || !(*earliest < s.date))
            earliest = s.date;
    }
    return earliest;
}

void AppDatabase::deactivateInvoiceIncomes(const QString &invoice)
{
    IncomesCompanion set;
    set.active = false;
    update(set, {whereEquals(QStringLiteral("saleid"), invoice)});
}

std::vector<Purchase> AppDatabase::activePurchases() { return select<Purchase>({whereActive()}); }

std::vector<Purchase> AppDatabase::purchasesOfProvider(qint64 providerId)
{
    return select<Purchase>({whereEquals(QStringLiteral("providerid"), providerId)});
}

bool AppDatabase::updatePurchase(const PurchasesCompanion &set) { return replace(set); }

int AppDatabase::deletePurchase(qint64 id) { return remove<Purchase>({whereId(id)}); }

qint64 AppDatabase::insertClient(const ClientsCompanion &set) { return insert(set); }

std::optional<Client> AppDatabase::findDefaultClient() { return findClientByName(QStringLiteral("CLIENT")); }

std::optional<Client> AppDatabase::findClientByName(const QString &name)
{
    return selectOneOrNone<Client>({whereEquals(QStringLiteral("name"), name)});
}

std::vector<Client> AppDatabase::activeClients() { return select<Client>({whereActive()}); }

std::optional<QString> AppDatabase::clientNameById(qint64 id) { return selectSingle<Client>({whereId(id)}).name; }

QString AppDatabase::findClientContactById(qint64 id) { return selectSingle<Client>({whereId(id)}).contact; }

bool AppDatabase::updateClient(const ClientsCompanion &set) { return replace(set); }

void AppDatabase::deactivateClient(qint64 id)
{
    ClientsCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

qint64 AppDatabase::insertProvider(const ProvidersCompanion &set) { return insert(set); }

std::optional<Provider> AppDatabase::findDefaultProvider() { return findProviderByName(QStringLiteral("PROVIDER")); }

std::optional<Provider> AppDatabase::findProviderByName(const QString &name)
{
    return selectOneOrNone<Provider>({whereEquals(QStringLiteral("name"), name)});
}

std::vector<Provider> AppDatabase::activeProviders() { return select<Provider>({whereActive()}); }

std::optional<QString> AppDatabase::providerNameById(qint64 id) { return selectSingle<Provider>({whereId(id)}).name; }

bool AppDatabase::updateProvider(const ProvidersCompanion &set) { return replace(set); }

void AppDatabase::deactivateProvider(qint64 id)
{
    ProvidersCompanion set;
    set.active = false;
    update(set, {whereId(id)});
}

} // namespace tolvane
