#pragma once

// The one database object of the process. Operations are plain synchronous member functions;
// none opens a transaction of its own unless it says so, and every error of the query layer or
// of SQLite reaches the caller unchanged (DatabaseError).
//
// Every operation, read or write, runs inside a request on the database thread (the rules are
// at the top of database/databasethread.h). Work that must be all or nothing (a sale's lines
// and its income) is one transaction.
//
// Result kinds: a list comes back in the database's order unless ordering is named; "one or
// none" fails when more than one row matches; "exactly one" fails with the no-row error when
// none does; "first or none" never fails for several rows.

#include "database/appdatabasebase.h"
#include "database/listitems.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tolvane {

// Stock is never stored: initial quantity + active purchases - active sales, unclamped.
struct ProductStock
{
    qint64 purchased = 0;
    qint64 sold = 0;
    qint64 stock = 0;
    friend bool operator==(const ProductStock &, const ProductStock &) = default;
};

// The figures of every product as one pass over the lines made them. Never changed once made
// and shared by its copies: the kept figures go to each list that asks without being copied.
class StockFigures
{
public:
    // Null when no products row has the id.
    const ProductStock *find(qint64 id) const;
    bool contains(qint64 id) const { return find(id) != nullptr; }
    // Throws std::out_of_range for an id no products row has.
    const ProductStock &at(qint64 id) const;
    size_t size() const { return table_ ? table_->count : 0; }
    bool empty() const { return size() == 0; }

private:
    friend class AppDatabase;
    struct Table
    {
        // Ids near one another (a shop's run from 1 with few gaps): the figures lie by id, from
        // `lowest` on, and `known` marks the ids a products row has. Others: by id in `sparse`.
        bool dense = true;
        qint64 lowest = 0;
        std::vector<ProductStock> byId;
        std::vector<unsigned char> known;
        std::unordered_map<qint64, ProductStock> sparse;
        size_t count = 0;
    };
    std::shared_ptr<const Table> table_;
};

class AppDatabase : public AppDatabaseBase
{
public:
    using AppDatabaseBase::AppDatabaseBase;
    // The thread's last request may still be using the kept figures below.
    ~AppDatabase() override { endRequests(); }

    // `work` runs on the database thread after every request made before it (rule 2); it gets
    // this database and what it captured by value, never a controller (rule 3). `done` then
    // gets its result, or `failed` its error, on the thread that asked, from its event loop.
    template <class R>
    void request(std::function<R(AppDatabase &)> work, std::function<void(R &)> done,
                 std::function<void(const std::exception &)> failed);

    // Products.
    qint64 insertProduct(const ProductsCompanion &set);
    std::optional<Product> findProductByName(const QString &name);
    std::optional<Product> findProductById(qint64 id);
    std::optional<Product> findProductByBarcode(const QString &barcode);
    std::vector<Product> activeProducts();
    std::optional<QString> productNameById(qint64 id);
    // The id and name of every product (any state), in id order: what a list of sales lines
    // shows of their products, read without the rest of each row.
    std::vector<std::pair<qint64, std::optional<QString>>> productNames();
    QString productImageById(qint64 id);
    qint64 productInitialQuantityById(qint64 id);
    bool updateProduct(const ProductsCompanion &set);
    void updateProductCostAndPrice(qint64 id, double cost, double price);
    void deactivateProduct(qint64 id);
    std::optional<Product> lastProduct();
    bool productNameExists(const QString &name);
    std::vector<Sale> salesOfProduct(qint64 productId);
    std::vector<Purchase> purchasesOfProduct(qint64 productId);
    std::vector<Sale> salesReferencingProduct(qint64 productId);
    std::vector<Purchase> purchasesReferencingProduct(qint64 productId);
    // Fails with the no-row error for an id no products row has.
    ProductStock productStock(qint64 productId);
    // The figures of every product (any state) in one pass over each table; for each product
    // equal to productStock. Lists use this instead of three statements per product. The
    // figures are kept while nothing changes the file: the next list opened (the products
    // after the point of sale) takes them without a pass.
    StockFigures stockOfAllProducts();
    // What the file is at for the figures kept: rows changed by this connection and the
    // version other connections' commits move.
    struct StockMark
    {
        qint64 totalChanges = -1;
        qint64 dataVersion = -1;
        bool operator==(const StockMark &) const = default;
    };
    // What `read` made of the file the last time, while someone still holds it and the file is
    // as it was then (by `key`, which names what is read): the sales screens share one copy of
    // their rows this way. Inside a transaction nothing is shared.
    template <class T>
    std::shared_ptr<const T> readShared(const QString &key, const std::function<T(AppDatabase &)> &read);

    // Categories.
    qint64 insertCategory(const CategoriesCompanion &set);
    std::optional<Category> findCategoryByName(const QString &name);
    std::vector<Category> activeCategories();
    // "Unknown Category" when no row has the id; a deactivated category still gives its name.
    QString categoryNameById(qint64 id);
    bool updateCategory(const CategoriesCompanion &set);
    void deactivateCategory(qint64 id);

    // Sales.
    std::vector<Sale> activeSales();
    // The same sales made straight into list rows, newest first, told to `asRead` as they are
    // read; their names are left for the lists to fill.
    SaleRows activeSaleRows();
    std::vector<Sale> salesOfClient(qint64 clientId);
    qint64 insertSale(const SalesCompanion &set);
    void deactivateSale(qint64 id);
    // One more than the highest sequence number in any sales row's invoice (any state); 1 when
    // there is none.
    qint64 nextInvoiceNumber();
    // The n of "prefix-n/rest"; 0 for any other shape.
    static qint64 invoiceSequenceOf(const QString &invoice);
    double cashPaidInvoiceTotal(const QString &invoice);
    std::optional<QDateTime> earliestCashPaidSaleDate(const QString &invoice);
    void deactivateInvoiceIncomes(const QString &invoice);

    // Purchases.
    std::vector<Purchase> activePurchases();
    std::vector<Purchase> purchasesOfProvider(qint64 providerId);
    bool updatePurchase(const PurchasesCompanion &set);
    int deletePurchase(qint64 id);

    // Clients.
    qint64 insertClient(const ClientsCompanion &set);
    std::optional<Client> findDefaultClient();
    std::optional<Client> findClientByName(const QString &name);
    std::vector<Client> activeClients();
    std::optional<QString> clientNameById(qint64 id);
    QString findClientContactById(qint64 id);
    bool updateClient(const ClientsCompanion &set);
    void deactivateClient(qint64 id);

    // Providers.
    qint64 insertProvider(const ProvidersCompanion &set);
    std::optional<Provider> findDefaultProvider();
    std::optional<Provider> findProviderByName(const QString &name);
    std::vector<Provider> activeProviders();
    std::optional<QString> providerNameById(qint64 id);
    bool updateProvider(const ProvidersCompanion &set);
    void deactivateProvider(qint64 id);

    // Cash book.
    std::vector<Income> activeIncomes();
    std::vector<Outcome> activeOutcomes();
    qint64 insertIncome(const IncomesCompanion &set);
    qint64 insertOutcome(const OutcomesCompanion &set);
    int deleteIncome(qint64 id);
    int deleteOutcome(qint64 id);
    // Partial update of the set's row with the timestamp set to now, whatever the set holds.
    bool updateIncome(const IncomesCompanion &set);
    bool updateOutcome(const OutcomesCompanion &set);

    // Users. Passwords are passed and compared in their stored (hashed) form.
    qint64 insertUser(const UsersCompanion &set);
    std::optional<User> findUserByEmail(const QString &email);
    // Active users only: a deactivated user cannot sign in locally.
    std::optional<User> findUserByEmailAndPassword(const QString &email, const QString &password);
    std::vector<User> usersByActive(bool active);
    bool updateUser(const UsersCompanion &set);
    void deactivateUser(qint64 id);
    bool isDatabaseEmpty();
    // Whether the lowest-id user (any state) has exactly this e-mail.
    bool isOwnerEmail(const QString &email);
    void updateUserPasswordByEmail(const QString &email, const QString &password);

    // Permissions.
    qint64 insertUserPermission(const UserPermissionsCompanion &set);
    std::vector<UserPermission> permissionsOfUser(qint64 userId);
    void deletePermissionsOfUser(qint64 userId);
    // Deletes the user's rows and writes one granted row per screen, in one transaction: the
    // user never ends up with some or none of the rights after a failure.
    void replacePermissionsOfUser(qint64 userId, const QStringList &screens);

    // One pass over the file through `connection`, kept nowhere (the import sums a picked file's
    // stock this way before installing it).
    static StockFigures sumStockOfAllProducts(sqlite::Connection &connection);

private:
    // The figures of the last pass and what the file was at then.
    struct KeptStock
    {
        StockMark mark;
        StockFigures figures;
    };
    // What the file is at now; none inside a transaction, whose figures may include rows a
    // rollback takes back: neither kept nor taken from what was kept.
    static std::optional<StockMark> stockMarkOf(sqlite::Connection &connection);
    // The figures kept, when the file is still at `mark`.
    const StockFigures *keptStockAt(const StockMark &mark) const;
    std::optional<KeptStock> keptStock_;
    // What the file is at now.
    std::optional<StockMark> markNow();
    struct SharedRead
    {
        StockMark mark;
        QString key;
        std::weak_ptr<const void> value;
    };
    SharedRead shared_;   // touched by requests only, on the database's thread
};

template <class T>
std::shared_ptr<const T> AppDatabase::readShared(const QString &key, const std::function<T(AppDatabase &)> &read)
{
    const std::optional<StockMark> before = markNow();
    if (before && shared_.mark == *before && shared_.key == key) {
        if (std::shared_ptr<const void> kept = shared_.value.lock())
            return std::static_pointer_cast<const T>(kept);
    }
    auto value = std::make_shared<const T>(read(*this));
    // Kept only when nothing changed the file while it was read.
    if (before && markNow() == before)
        shared_ = SharedRead{*before, key, value};
    return value;
}

template <class R>
void AppDatabase::request(std::function<R(AppDatabase &)> work, std::function<void(R &)> done,
                          std::function<void(const std::exception &)> failed)
{
    struct Outcome
    {
        std::optional<R> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    post([this, outcome, work = std::move(work), done = std::move(done), failed = std::move(failed)]() mutable {
        try {
            outcome->value.emplace(work(*this));
        } catch (...) {
            outcome->error = std::current_exception();
        }
        announceChanges();
        postBack([outcome, done = std::move(done), failed = std::move(failed)] {
            if (!outcome->error) {
                done(*outcome->value);
                return;
            }
            try {
                std::rethrow_exception(outcome->error);
            } catch (const std::exception &error) {
                failed(error);
            } catch (...) {
                failed(DatabaseError(QStringLiteral("Unknown error")));
            }
        });
    });
}

} // namespace tolvane
