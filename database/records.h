#pragma once

// Records (one row as read back) and insert sets (one write: each field absent or present with a
// value) of the ten tables. Both are plain immutable values generated from one field list per
// table, so mapping, columns, equality, hash and text forms cannot drift from the schema.

#include "database/schema.h"
#include "database/values.h"

#include <QHash>
#include <QStringList>

#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace tolvane {

// A field of an insert set: absent (the write leaves the column out) or present with a value,
// which is null only where the column admits it (the integrity check refuses any other null).
template <class T>
class FieldValue
{
public:
    using ValueType = T;
    FieldValue() = default;
    FieldValue(std::nullopt_t) : present_(true) {}
    FieldValue(const std::optional<T> &value) : present_(true), value_(value) {}
    template <class U>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, FieldValue>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>)
    FieldValue(U &&value) : present_(true), value_(T(std::forward<U>(value)))
    {
    }

    static FieldValue absent() { return {}; }
    bool present() const { return present_; }
    bool isNull() const { return present_ && !value_; }
    const std::optional<T> &value() const { return value_; }

    QString toString() const
    {
        return present_ ? QStringLiteral("Value(") + values::text(value_) + QLatin1Char(')')
                         : QStringLiteral("Value.absent()");
    }
    friend bool operator==(const FieldValue &a, const FieldValue &b)
    {
        return a.present_ == b.present_ && values::same(a.value_, b.value_);
    }

private:
    bool present_ = false;
    std::optional<T> value_;
};

// One result row keyed by column (or "prefix.column").
using RowMap = QHash<QString, SqlValue>;
// The columns a write names, in column order.
using Columns = std::vector<std::pair<QString, SqlValue>>;

struct IntegrityError
{
    QString field;
    QString message;
    friend bool operator==(const IntegrityError &, const IntegrityError &) = default;
};

class InvalidDataError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

namespace detail {

template <class S, class Fn>
void forEachMember(S &&self, Fn &&fn)
{
    using Plain = std::remove_cvref_t<S>;
    std::apply([&](auto... member) {
        size_t i = 0;
        (fn(i++, self.*member), ...);
    }, Plain::members());
}

// A stored NULL: none for an optional field, an error for any other.
template <class R, class F>
void readNull(size_t i, F &field)
{
    if constexpr (IsOptional<F>::value)
        field = std::nullopt;
    else
        throw DatabaseError(QStringLiteral("Null value in the non-nullable field %1.%2")
                                .arg(R::table().tableName(), R::table().columns[i].fieldName()));
}

template <class R, class Get>
R mapRecord(Get &&get)
{
    R record;
    const auto columns = R::table().columns;
    forEachMember(record, [&](size_t i, auto &field) {
        using F = std::remove_cvref_t<decltype(field)>;
        const SqlValue stored = get(i, columns[i]);
        if (isNull(stored)) {
            readNull<R>(i, field);
        } else {
            BaseType<F> value{};
            values::fromSql(stored, value);
            field = value;
        }
    });
    return record;
}

// The same record as mapRecord over the statement's values, each column read by its field's type
// without building a value first.
template <class R>
void readRecord(R &record, const sqlite::Statement &st, int offset, values::ReadCache &cache)
{
    forEachMember(record, [&](size_t i, auto &field) {
        using F = std::remove_cvref_t<decltype(field)>;
        const int column = offset + int(i);
        const values::Cell cell = st.cell(column);
        if (cell.type() == values::Cell::Type::Null) {
            readNull<R>(i, field);
        } else {
            if constexpr (IsOptional<F>::value)
                values::read(cell, column, cache, field.emplace());
            else
                values::read(cell, column, cache, field);
        }
    });
}

template <class R>
bool recordEquals(const R &a, const R &b)
{
    if (&a == &b)
        return true;
    bool equal = true;
    std::apply([&](auto... member) { ((equal = equal && values::same(a.*member, b.*member)), ...); },
               R::members());
    return equal;
}

template <class R>
size_t recordHash(const R &r, size_t seed)
{
    std::apply([&](auto... member) { ((seed = seed * 31 + values::hash(r.*member)), ...); }, R::members());
    return seed;
}

template <class S>
QString textForm(const S &self, const char *typeName, bool redactPassword)
{
    QStringList parts;
    const auto columns = S::table().columns;
    forEachMember(self, [&](size_t i, const auto &field) {
        QString shown;
        if constexpr (requires { field.present(); }) {
            shown = (redactPassword && qstrcmp(columns[i].field, "password") == 0 && field.present())
                ? QStringLiteral("Value(<redacted>)") : field.toString();
        } else {
            shown = values::text(field);
        }
        parts << columns[i].fieldName() + QStringLiteral(": ") + shown;
    });
    return QString::fromLatin1(typeName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <class C>
Columns toColumns(const C &set)
{
    Columns out;
    const auto columns = C::table().columns;
    forEachMember(set, [&](size_t i, const auto &field) {
        if (!field.present())
            return;
        out.emplace_back(columns[i].columnName(),
                         field.value() ? values::toSql(*field.value()) : SqlValue{});
    });
    return out;
}

template <class C>
std::vector<IntegrityError> checkIntegrity(const C &set, bool inserting)
{
    std::vector<IntegrityError> errors;
    const auto columns = C::table().columns;
    forEachMember(set, [&](size_t i, const auto &field) {
        const ColumnDef &c = columns[i];
        if (field.isNull() && !c.nullable)
            errors.push_back({c.fieldName(), QStringLiteral("This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.")});
        else if (!field.present() && inserting && c.required)
            errors.push_back({c.fieldName(), QStringLiteral("This value was required, but isn't present")});
    });
    return errors;
}

} // namespace detail

#define TOLVANE_RECORD_FIELD(Type, name) Type name{};
#define TOLVANE_SET_FIELD(Type, name) FieldValue<BaseType<Type>> name;
#define TOLVANE_MEMBER(Type, name) &Self::name,

#define TOLVANE_RECORD(Record, Companion, tableDef, FIELDS, COMPANION_EXTRA)                              \
    struct Record                                                                                         \
    {                                                                                                     \
        using Self = Record;                                                                              \
        FIELDS(TOLVANE_RECORD_FIELD)                                                                      \
        static const TableDef &table() { return tableDef; }                                               \
        static constexpr auto members() { return std::tuple{FIELDS(TOLVANE_MEMBER)}; }                    \
        static Record mapRow(const RowMap &row, const QString &prefix = {})                               \
        {                                                                                                 \
            return detail::mapRecord<Record>([&](size_t, const ColumnDef &c) {                            \
                const QString key = prefix.isEmpty() ? c.columnName() : prefix + QLatin1Char('.') + c.columnName(); \
                return row.value(key);                                                                    \
            });                                                                                           \
        }                                                                                                 \
        /* Reads columns offset.. of a select that lists this table's columns in order. */                \
        static Record fromStatement(const sqlite::Statement &st, int offset = 0)                          \
        {                                                                                                 \
            values::ReadCache cache;                                                                      \
            return fromStatement(st, cache, offset);                                                      \
        }                                                                                                 \
        /* The same, sharing with the other rows of one select what they repeat. */                      \
        static Record fromStatement(const sqlite::Statement &st, values::ReadCache &cache, int offset = 0) \
        {                                                                                                 \
            Record record;                                                                                \
            detail::readRecord(record, st, offset, cache);                                                \
            return record;                                                                                \
        }                                                                                                 \
        QString toString() const { return detail::textForm(*this, #Record, false); }                     \
        friend bool operator==(const Record &a, const Record &b) { return detail::recordEquals(a, b); }  \
        friend size_t qHash(const Record &r, size_t seed = 0) { return detail::recordHash(r, seed); }    \
    };                                                                                                    \
    struct Companion                                                                                      \
    {                                                                                                     \
        using Self = Companion;                                                                           \
        using RecordType = Record;                                                                        \
        FIELDS(TOLVANE_SET_FIELD)                                                                         \
        static const TableDef &table() { return tableDef; }                                               \
        static constexpr auto members() { return std::tuple{FIELDS(TOLVANE_MEMBER)}; }                    \
        Columns toColumns() const { return detail::toColumns(*this); }                                    \
        std::vector<IntegrityError> checkIntegrity(bool inserting) const { return detail::checkIntegrity(*this, inserting); } \
        /* The password of a users set is never shown, so no error message or log carries it. */         \
        QString toString() const { return detail::textForm(*this, #Companion, &tableDef == &schema::users); } \
        friend bool operator==(const Companion &, const Companion &) = default;                           \
        COMPANION_EXTRA                                                                                   \
    };

#define TOLVANE_COPY_WITH_TIMESTAMP(Companion)                                                            \
    Companion copyWith(const FieldValue<QDateTime> &newTimestamp) const                                   \
    {                                                                                                     \
        Companion copy = *this;                                                                           \
        copy.timestamp = newTimestamp;                                                                    \
        return copy;                                                                                      \
    }

using Text = QString;
using OptText = std::optional<QString>;
using Int = qint64;
using Real = double;
using Flag = bool;
using DateTime = QDateTime;

#define TOLVANE_USER_FIELDS(X) X(Int, id) X(OptText, name) X(OptText, email) X(Text, password) X(Int, status) X(Int, roleid) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_PERMISSION_FIELDS(X) X(Int, id) X(Int, userId) X(Text, screen) X(Flag, canAccess)
#define TOLVANE_CATEGORY_FIELDS(X) X(Int, id) X(Text, name) X(Text, image) X(Int, roleid) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_PRODUCT_FIELDS(X) X(Int, id) X(OptText, barcode) X(OptText, name) X(Text, description) X(Text, image) X(Int, initQty) X(Real, cost) X(Real, price) X(Int, categoryid) X(Int, roleid) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_CONTACT_FIELDS(X) X(Int, id) X(OptText, name) X(Text, contact) X(Int, roleid) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_PURCHASE_FIELDS(X) X(Int, id) X(Text, invoice) X(Int, providerid) X(Int, productid) X(Int, roleid) X(Int, qty) X(Real, cost) X(Real, price) X(Int, paid) X(DateTime, date) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_SALE_FIELDS(X) X(Int, id) X(Text, invoice) X(Int, clientid) X(Int, productid) X(Int, roleid) X(Int, qty) X(Real, price) X(Int, paid) X(Int, user) X(DateTime, date) X(DateTime, timestamp) X(Flag, active)
#define TOLVANE_INCOME_FIELDS(X) X(Int, id) X(Text, description) X(Real, amount) X(DateTime, date) X(DateTime, timestamp) X(Int, roleid) X(OptText, saleid) X(Flag, active)
#define TOLVANE_OUTCOME_FIELDS(X) X(Int, id) X(Text, description) X(Real, amount) X(DateTime, date) X(DateTime, timestamp) X(Int, roleid) X(Flag, active)

TOLVANE_RECORD(User, UsersCompanion, schema::users, TOLVANE_USER_FIELDS, )
TOLVANE_RECORD(UserPermission, UserPermissionsCompanion, schema::userPermissions, TOLVANE_PERMISSION_FIELDS, )
TOLVANE_RECORD(Category, CategoriesCompanion, schema::categories, TOLVANE_CATEGORY_FIELDS, )
TOLVANE_RECORD(Product, ProductsCompanion, schema::products, TOLVANE_PRODUCT_FIELDS, )
TOLVANE_RECORD(Client, ClientsCompanion, schema::clients, TOLVANE_CONTACT_FIELDS, )
TOLVANE_RECORD(Provider, ProvidersCompanion, schema::providers, TOLVANE_CONTACT_FIELDS, )
TOLVANE_RECORD(Purchase, PurchasesCompanion, schema::purchases, TOLVANE_PURCHASE_FIELDS, )
TOLVANE_RECORD(Sale, SalesCompanion, schema::sales, TOLVANE_SALE_FIELDS, )
TOLVANE_RECORD(Income, IncomesCompanion, schema::incomes, TOLVANE_INCOME_FIELDS, TOLVANE_COPY_WITH_TIMESTAMP(IncomesCompanion))
TOLVANE_RECORD(Outcome, OutcomesCompanion, schema::outcomes, TOLVANE_OUTCOME_FIELDS, TOLVANE_COPY_WITH_TIMESTAMP(OutcomesCompanion))

// What the `paid` column of sales and purchases holds; the file keeps the integer. On a purchase
// Card stands for a bank transfer, and Return has no meaning.
enum class PaymentCode : qint64 { Pending = 0, Cash = 1, Card = 2, Return = 3 };

constexpr qint64 codeOf(PaymentCode code) { return qint64(code); }
constexpr bool operator==(qint64 paid, PaymentCode code) { return paid == codeOf(code); }
// The code of a sale or purchase that is either paid in cash or not yet paid.
constexpr qint64 cashOrPending(bool paidInCash)
{
    return codeOf(paidInCash ? PaymentCode::Cash : PaymentCode::Pending);
}

// The rows of one invoice card: same invoice code, month of the date, party (client or
// provider) and payment code. Its text is "invoice-MM/yyyy-party-paid"; grouping compares the
// fields and makes no text.
struct InvoiceGroupKey
{
    QString invoice;
    bool dated = false;   // year and month are 0 with an invalid date
    int year = 0;
    int month = 0;
    qint64 party = 0;
    qint64 paid = 0;

    static InvoiceGroupKey of(const QString &invoice, const QDateTime &date, qint64 party, qint64 paid)
    {
        InvoiceGroupKey key{invoice, date.isValid(), 0, 0, party, paid};
        if (key.dated) {
            const QDate day = date.date();
            key.year = day.year();
            key.month = day.month();
        }
        return key;
    }
    static qint64 partyOf(const Sale &row) { return row.clientid; }
    static qint64 partyOf(const Purchase &row) { return row.providerid; }
    template <class Row>
    static InvoiceGroupKey of(const Row &row) { return of(row.invoice, row.date, partyOf(row), row.paid); }
    // Rows of one key for certain, told without making one: same code, instant, party, payment.
    template <class Row>
    static bool sameLine(const Row &a, const Row &b)
    {
        return a.paid == b.paid && partyOf(a) == partyOf(b) && a.date == b.date && a.invoice == b.invoice;
    }

    QString text() const
    {
        const QString month = dated ? QDate(year, this->month, 1).toString(u"MM/yyyy") : QString();
        return invoice + u'-' + month + u'-' + QString::number(party) + u'-' + QString::number(paid);
    }
    bool operator==(const InvoiceGroupKey &other) const = default;
};

inline size_t qHash(const InvoiceGroupKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.invoice, key.dated, key.year, key.month, key.party, key.paid);
}

// The rows (sales or purchases) by invoice card, each card's in the rows' order; cards keep the
// order their keys first appear. All the cards' rows sit in one array, the cards being spans of
// it: a million rows make no allocation per card. The rows must outlive the answer.
template <class Row>
struct InvoiceGroups
{
    std::vector<const Row *> rows;                     // card after card
    std::vector<std::span<const Row *const>> cards;    // into rows
};

template <class Row>
InvoiceGroups<Row> groupByInvoice(const std::vector<Row> &rows)
{
    QHash<InvoiceGroupKey, size_t> indexOfKey;
    std::vector<size_t> cardOfRow(rows.size());
    std::vector<size_t> sizes;
    const Row *previous = nullptr;
    size_t previousCard = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // The lines of one invoice come together: most rows join the card of the one before,
        // and are told so without a key of their own.
        if (!previous || !InvoiceGroupKey::sameLine(*previous, row)) {
            previous = &row;
            InvoiceGroupKey key = InvoiceGroupKey::of(row);
            auto it = indexOfKey.constFind(key);
            if (it == indexOfKey.constEnd()) {
                previousCard = sizes.size();
                indexOfKey.insert(std::move(key), previousCard);
                sizes.push_back(0);
            } else {
                previousCard = *it;
            }
        }
        cardOfRow[i] = previousCard;
        ++sizes[previousCard];
    }
    InvoiceGroups<Row> groups;
    std::vector<size_t> next(sizes.size());
    for (size_t c = 1; c < sizes.size(); ++c)
        next[c] = next[c - 1] + sizes[c - 1];
    groups.rows.resize(rows.size());
    groups.cards.reserve(sizes.size());
    for (size_t c = 0; c < sizes.size(); ++c)
        groups.cards.emplace_back(groups.rows.data() + next[c], sizes[c]);
    for (size_t i = 0; i < rows.size(); ++i)
        groups.rows[next[cardOfRow[i]]++] = &rows[i];
    return groups;
}

} // namespace tolvane
