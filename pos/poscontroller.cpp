/*
 * Runs the point-of-sale screen: it lists and filters products, fills a cart by tile or barcode,
 * and stores the sale under an invoice code. What must be read is flagged as wanted and gathered
 * into one load, whose landing replaces the product list with its indexes, the clients and the
 * next code. A confirmed sale is copied and written in one transaction. Once it is stored the
 * ticket is made, the units sold leave the cart, and the next code and the product list are
 * brought up to date in memory where possible, otherwise read again. The product models point at
 * the list itself, so a change to it must be followed by publishing.
 */
#include "pos/poscontroller.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/controls/validation.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pos/posmodels.h"
#include "pos/postiming.h"
#include "pos/saleincome.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace tolvane {

namespace {

// Settings are held as text here, so a flag is compared with these two words instead of being
// turned into a bool.
const QString trueText = QStringLiteral("true");
const QString falseText = QStringLiteral("false");
const QString errorTitle = QStringLiteral("Error");
// Shown when a sale could not be stored; nothing of it was written.
const QString saleFailed = QStringLiteral("Unexpected error occurred");

// The query must be in lower case already, as only the text is lowered here. An absent text
// matches nothing, not even an empty query.
bool containsLower(const std::optional<QString> &text, const QString &lowerQuery)
{
    return text && text->toLower().contains(lowerQuery);
}

// The places `from` to `to` of `products` under their ids.
void placeRows(const std::vector<ProductListItem> &products, size_t from, size_t to, QHash<qint64, qsizetype> &rows)
{
    // Inserting replaces the row an id had before, so after a move it is enough to place the range
    // that shifted.
    for (size_t i = from; i < to && i < products.size(); ++i)
        rows.insert(products[i].id, qsizetype(i));
}

// The listed products' ids under their barcodes (unique among them; a product without one matches
// no scan).
QHash<QString, qint64> idsByBarcode(const std::vector<ProductListItem> &products)
{
    QHash<QString, qint64> ids;
    ids.reserve(qsizetype(products.size()));
    for (const ProductListItem &p : products) {
        if (p.barcode && !p.barcode->isEmpty())
            ids.insert(*p.barcode, p.id);
    }
    return ids;
}

} // namespace

// Negative when `a` belongs first: 5 sold against 3 gives -1. An absent count is taken as 0. The
// two are compared rather than subtracted, so large counts cannot overflow.
int compareBySoldDescending(const ProductListItem &a, const ProductListItem &b)
{
    const qint64 soldA = a.sold.value_or(0);
    const qint64 soldB = b.sold.value_or(0);
    return soldB < soldA ? -1 : (soldB > soldA ? 1 : 0);
}

ProductListItem makeProductListItem(const Product &product, qint64 roleId,
                                    const QHash<qint64, QString> &categoryNames,
                                    const StockFigures &stock)
{
    ProductListItem item;
    // Assigns just the Product part of the item; the fields that belong to the listing are filled
    // in after it.
    static_cast<Product &>(item) = product;
    item.roleid = roleId;
    item.active = true;
    item.categoryName = categoryNames.value(product.categoryid, QStringLiteral("Unknown Category"));
    // A product without stock figures falls back on its initial quantity.
    const ProductStock *figures = stock.find(product.id);
    const ProductStock s = figures ? *figures : ProductStock{0, 0, product.initQty};
    item.stock = s.stock;
    item.purchased = s.purchased;
    item.sold = s.sold;
    return item;
}

PosController::PosController(const Services &services, QObject *parent)
    : PageController(services, parent)
{
    // Without a ticket feature in the build a sale makes no ticket.
    if (SaleTicketHandler *handler = services.find<SaleTicketHandler>()) {
        // The handler is held by plain pointer, so it must live as long as sales can be stored
        // here.
        ticketStep_ = [handler](PosController &pos, const SaleTicket &ticket) { handler->saleStored(pos, ticket); };
    }
    dateField_.setDate(now());
    gridModel_ = new PosProductModel(-1, this);
    stripModel_ = new PosProductModel(15, this);
    cartModel_ = new CartModel(cart_, this);
    // Gives both models their list, still empty, before the first load.
    publishProducts();
    // A message shown for the invoice goes once the field holds a code again.
    connect(&invoiceField_, &TextController::textChanged, this, [this] {
        if (!invoiceError_.isEmpty())
            checkSaleFields();
    });
}

PosController::~PosController()
{
    releaseInBackground(products_, filteredProducts_, barcodeIds_, productRows_);
}

void PosController::initPos()
{
    dateField_.setDate(now());
    // The product load takes the role and the out-of-stock rule with it.
    readSettings();
    paymentType_ = codeOf(PaymentCode::Cash);
    clientNameField_.setText(QStringLiteral("CLIENT"));
    clientIdField_.setText(QStringLiteral("1"));
    writeDateField(now());
    // One read brings the clients, the products and the next code.
    clientsWanted_ = !clientsLoaded_;
    invoiceWanted_ = true;
    // Until the load lands the field shows number 0, and completeSale refuses to store while that
    // read is pending.
    nextInvoice_.reset();
    writeInvoiceField();
    loadPosProducts();
}

void PosController::closePos()
{
    setBarcodeFocus(nullptr);
    barcodeField_.clear();
}

void PosController::readSettings()
{
    // A setting that is missing keeps the value already held, while those further down with a
    // literal default go back to that default.
    businessName_ = settings_.valueOr(keys::businessName, businessName_);
    extra_ = settings_.valueOr(keys::extra, extra_);
    address_ = settings_.valueOr(keys::address, address_);
    taxRate_ = settings_.valueOr(keys::tax, taxRate_);
    currency_ = settings_.valueOr(keys::currency, currency_);
    logoPath_ = settings_.valueOr(keys::logoPath, QString());
    roleId_ = settings_.valueOr(keys::creatorRoleId, roleId_);
    userName_ = settings_.valueOr(keys::username, QStringLiteral("-----"));
    isEditingPrice_ = settings_.valueOr(keys::isEditingPrice, trueText);
    isTicketShowing_ = settings_.valueOr(keys::isTicketShowing, trueText);
    isAllowNegative_ = settings_.valueOr(keys::isAllowNegative, trueText);
    isOutOfStock_ = settings_.valueOr(keys::isOutOfStock, trueText);
    language_ = settings_.valueOr(keys::lang, QStringLiteral("en"));
    // Both the product load and takeSoldUnits go by this flag, so a product that runs out is
    // dropped by the same rule that would leave it out of a fresh load.
    showOutOfStock_ = isOutOfStock_ == trueText;
}

void PosController::notify()
{
    // The cart rows are refreshed before the signal, so whoever reacts to it finds the table up to
    // date.
    cartModel_->refresh();
    emit changed();
}

void PosController::refreshInvoiceNumber()
{
    // The old number is dropped first, so that the field cannot go on showing a code that may be
    // in use by now.
    nextInvoice_.reset();
    invoiceWanted_ = true;
    writeInvoiceField();
    startReads();
}

void PosController::writeInvoiceField()
{
    // Number 7 gives "F-7/" and the current year; without a known number it gives 0.
    invoiceField_.setText(QStringLiteral("F-%1/%2").arg(nextInvoice_.value_or(0)).arg(formatDate(now(), QStringLiteral("yyyy"))));
    emit changed();
}

void PosController::stepInvoiceNumber(const QString &storedCode)
{
    // The next number is one past the highest in use, and only this screen's sale came in
    // since it was read.
    const qint64 stored = AppDatabase::invoiceSequenceOf(storedCode);
    // With no number to step from, or where adding 1 would overflow, the next number is read from
    // the database instead.
    if (!nextInvoice_ || stored == std::numeric_limits<qint64>::max()) {
        refreshInvoiceNumber();
        return;
    }
    // The number never goes back: with 12 next, storing 12 gives 13, storing a typed code numbered
    // 20 gives 21, and one numbered 5 leaves 12.
    nextInvoice_ = std::max(*nextInvoice_, stored + 1);
    writeInvoiceField();
}

bool PosController::listedBefore(const ProductListItem &a, const ProductListItem &b) const
{
    // The most sold comes first, and equals keep the order in which they were loaded. That is the
    // order the stable sort of a load produces, so a row moved after a sale lands where a new load
    // would put it if the database gives the same order.
    const int bySold = compareBySoldDescending(a, b);
    if (bySold != 0)
        return bySold < 0;
    const auto rankA = loadRank_.find(a.id);
    const auto rankB = loadRank_.find(b.id);
    return (rankA == loadRank_.end() ? 0 : rankA->second) < (rankB == loadRank_.end() ? 0 : rankB->second);
}

// Brings the held list up to date with a stored sale without reading it again. The list must be
// sorted and productRows_ must match it after each line, since the next line finds its row through
// them.
void PosController::takeSoldUnits(const std::vector<CartLine> &sold)
{
    // A products load under way (its read may have come before this sale) gives way to one
    // made after it.
    if (!productsHeld_) {
        loadPosProducts();
        return;
    }
    for (const CartLine &line : sold) {
        // Looked up anew for each line, because the line before may have moved or removed rows.
        const auto row = productRows_.constFind(line.product.id);
        // A product not listed (without stock while those are hidden) stays so: its stock only fell.
        if (row == productRows_.constEnd())
            continue;
        const size_t was = size_t(*row);
        const auto it = products_.begin() + qsizetype(was);
        it->sold = it->sold.value_or(0) + line.quantity;
        it->stock = it->stock.value_or(0) - line.quantity;
        if (!showOutOfStock_ && it->stock.value_or(0) <= 0) {
            // No longer listed: its scan finds nothing, and the rows after it move up one.
            if (it->barcode)
                barcodeIds_.remove(*it->barcode);
            productRows_.remove(it->id);
            products_.erase(it);
            placeRows(products_, was, products_.size(), productRows_);
            continue;
        }
        // It moves to its place in the sold-most order: up when more were sold, down when fewer
        // (a return). Only the rows between its old and new places move, one place each.
        const auto before = [this](const ProductListItem &a, const ProductListItem &b) { return listedBefore(a, b); };
        // Only this row's count changed, so the rows on either side of it are still in order and a
        // binary search on one side finds its place.
        if (it + 1 != products_.end() && before(*(it + 1), *it)) {
            // With 9, 7, 6, 3 sold, taking 5 off the second makes it 2. The search runs to the end
            // and the rotation gives 9, 6, 3, 2, so rows 1 to 3 are placed again.
            const auto place = std::lower_bound(it + 1, products_.end(), *it, before);
            std::rotate(it, it + 1, place);
            placeRows(products_, was, size_t(place - products_.begin()), productRows_);
        } else {
            // With 9, 7, 6, 3 sold, adding 5 to the last makes it 8. The search stops at row 1 and
            // the rotation gives 9, 8, 7, 6. A row already in its place is found at itself and
            // nothing moves.
            const auto place = std::lower_bound(products_.begin(), it, *it, before);
            const size_t now = size_t(place - products_.begin());
            std::rotate(place, it, it + 1);
            placeRows(products_, now, was + 1, productRows_);
        }
    }
    // A filtered list holds copies of the rows, so without this it would go on showing the stock
    // from before the sale.
    publishProducts();
    notify();
    // After a sale the dialogs are gone: the next scan goes to the barcode field again.
    QTimer::singleShot(0, this, [this] {
        if (isScanning_ && barcodeFocus_)
            barcodeFocus_->forceActiveFocus();
    });
}

void PosController::loadPosProducts()
{
    // The old rows stay listed until the load lands, but they no longer count as held: a sale
    // stored meanwhile asks for another load instead of adjusting them.
    productsWanted_ = true;
    productsHeld_ = false;
    loadRank_.clear();
    startReads();
}

void PosController::loadPosClients()
{
    // Clients that were read once are kept; after a failed read this stays false and the next call
    // tries again.
    if (clientsLoaded_)
        return;
    clientsWanted_ = true;
    startReads();
}

void PosController::startReads()
{
    // One load at a time: a later one takes over what a superseded one was to read, and reads
    // after every write made before it (a sale of this screen included).
    struct Loaded
    {
        // Each part has its own result and error, so clients that cannot be read do not cost the
        // screen its products or its code.
        std::optional<std::vector<ProductListItem>> products;
        std::unordered_map<qint64, qsizetype> rank;
        QHash<QString, qint64> barcodeIds;
        QHash<qint64, qsizetype> productRows;
        std::optional<std::vector<Client>> clients;
        bool invoiceRead = false;
        std::optional<qint64> nextInvoice;
        QString productsError;
        QString clientsError;
        QString invoiceError;
    };
    // The flags are copied for the read and stay set until a result lands. A load that replaces
    // this one therefore finds them set and asks for the same parts again.
    const bool withProducts = productsWanted_;
    const bool withClients = clientsWanted_;
    const bool withInvoice = invoiceWanted_;
    startLoad<Loaded>(
        [withProducts, withClients, withInvoice, roleId = parseWhole(roleId_).value_or(0),
         showOutOfStock = showOutOfStock_](AppDatabase &db) {
            Loaded loaded;
            if (withClients) {
                try {
                    loaded.clients = db.activeClients();
                } catch (const std::exception &e) {
                    loaded.clientsError = QString::fromUtf8(e.what());
                }
            }
            if (withProducts) {
                try {
                    QHash<qint64, QString> categoryNames;
                    for (const Category &c : db.select<Category>())
                        categoryNames.insert(c.id, c.name);
                    const std::vector<Product> active = db.activeProducts();
                    const StockFigures stock = db.stockOfAllProducts();
                    std::vector<ProductListItem> products;
                    for (const Product &p : active) {
                        ProductListItem item = makeProductListItem(p, roleId, categoryNames, stock);
                        // Tested before the rank is given, so ranks count the listed products
                        // without gaps.
                        if (showOutOfStock || item.stock.value_or(0) > 0) {
                            // The place before sorting, which listedBefore needs later to settle
                            // equal sold counts.
                            loaded.rank.emplace(item.id, qsizetype(products.size()));
                            products.push_back(std::move(item));
                        }
                    }
                    std::stable_sort(products.begin(), products.end(),
                                     [](const ProductListItem &a, const ProductListItem &b) {
                                         return compareBySoldDescending(a, b) < 0;
                                     });
                    // Both indexes come after the sort, since the row index records places in the
                    // sorted list.
                    loaded.barcodeIds = idsByBarcode(products);
                    placeRows(products, 0, products.size(), loaded.productRows);
                    // Set last, so a list that is present has its order, its rank and both indexes
                    // complete.
                    loaded.products = std::move(products);
                } catch (const std::exception &e) {
                    loaded.productsError = QString::fromUtf8(e.what());
                    // The rank fills inside the loop, so an error there can leave it half made.
                    loaded.rank.clear();
                }
            }
            if (withInvoice) {
                loaded.invoiceRead = true;
                try {
                    loaded.nextInvoice = db.nextInvoiceNumber();
                } catch (const std::exception &e) {
                    loaded.invoiceError = QString::fromUtf8(e.what());
                }
            }
            return loaded;
        },
        [this, withProducts, withClients](Loaded &loaded) {
            if (withClients) {
                // Cleared after a failed read too, so that later loads for other parts do not each
                // try the clients again.
                clientsWanted_ = false;
                if (loaded.clients)
                    takeClients(std::move(*loaded.clients));
                else
                    qWarning().noquote() << "Clients not loaded:" << loaded.clientsError;
            }
            if (loaded.invoiceRead) {
                invoiceWanted_ = false;
                if (!loaded.nextInvoice)
                    qWarning().noquote() << "Invoice number not read:" << loaded.invoiceError;
                // After a failed read there is no number: the field shows 0, and the next stored
                // sale makes stepInvoiceNumber read again.
                nextInvoice_ = loaded.nextInvoice;
                writeInvoiceField();
            }
            if (withProducts) {
                productsWanted_ = false;
                if (loaded.products) {
                    releaseInBackground(products_, barcodeIds_, productRows_);
                    // The new list moves into the same member the models point at, and landed then
                    // tells them of its rows.
                    products_ = std::move(*loaded.products);
                    barcodeIds_ = std::move(loaded.barcodeIds);
                    productRows_ = std::move(loaded.productRows);
                    loadRank_ = std::move(loaded.rank);
                    // From here the list, its indexes and its rank belong together, and
                    // takeSoldUnits may adjust them in place.
                    productsHeld_ = true;
                } else {
                    qWarning().noquote() << "Products not loaded:" << loaded.productsError;
                    // loadPosProducts has already marked the list as not held, so the screen shows
                    // no products and the next stored sale loads them again.
                    products_.clear();
                    barcodeIds_.clear();
                    productRows_.clear();
                }
            }
            // The status follows the product list whatever this load was for: reading just the
            // code ends in success when a list is held from before.
            landed(productsHeld_ ? St::success : St::failure);
        },
        [this](const std::exception &e) {
            // Nothing of it was read; what it was to read stays wanted by the next load.
            qWarning().noquote() << "Products not loaded:" << e.what();
            products_.clear();
            barcodeIds_.clear();
            productRows_.clear();
            // Makes the next stored sale load the products instead of adjusting an empty list.
            productsHeld_ = false;
            landed(St::failure);
        });
    notify();
}

void PosController::landed(St status)
{
    // The product models hold the list itself: they are told of the new rows before anything
    // else is said.
    publishProducts();
    setStatus(status);
    notify();
    // After a sale the dialogs are gone: the next scan goes to the barcode field again.
    if (isScanning_ && barcodeFocus_)
        barcodeFocus_->forceActiveFocus();
}

void PosController::takeClients(std::vector<Client> clients)
{
    clients_ = std::move(clients);
    clientsLoaded_ = true;
    clientItems_.clear();
    for (const Client &c : clients_) {
        // The id is given as text, the form in which completeSale reads it back from the client
        // field.
        clientItems_.append(QVariantMap{{QStringLiteral("name"), c.name.value_or(QString())},
                                        {QStringLiteral("value"), QString::number(c.id)}});
    }
    emit clientsChanged();
}

void PosController::publishProducts()
{
    if (query_.isEmpty()) {
        // The whole list is shown as held: no copy of it is made.
        std::vector<ProductListItem>().swap(filteredProducts_);
    } else {
        // Lowered once for the whole pass; name, description and barcode are each searched for it.
        const QString lower = query_.toLower();
        filteredProducts_.clear();
        for (const ProductListItem &p : products_) {
            if (containsLower(p.name, lower) || p.description.toLower().contains(lower) || containsLower(p.barcode, lower))
                filteredProducts_.push_back(p);
        }
    }
    // Both models are given the same list. Call this after a change to the products or the query,
    // or the models keep showing the rows of before.
    gridModel_->setProducts(&filteredProducts());
    stripModel_->setProducts(&filteredProducts());
}

void PosController::filterPosProducts(const QString &query)
{
    query_ = query;
    publishProducts();
    notify();
}

// Null when the product is not in the cart. The pointer holds only until a line is added or
// removed, as either can move the lines.
CartLine *PosController::lineOf(qint64 productId)
{
    auto it = std::find_if(cart_.begin(), cart_.end(), [productId](const CartLine &l) { return l.product.id == productId; });
    return it == cart_.end() ? nullptr : &*it;
}

void PosController::watchPriceField(const std::shared_ptr<TextController> &field)
{
    // The plain pointer is captured on purpose: a shared one kept in the field's own connection
    // would hold the field alive after its line is gone.
    TextController *watched = field.get();
    connect(watched, &TextController::textChanged, this, [this, watched] {
        // The line is searched by its field at each change, because its place in the cart shifts
        // as lines come and go. A field whose line has been removed changes nothing.
        auto it = std::find_if(cart_.begin(), cart_.end(), [watched](const CartLine &l) { return l.priceField.get() == watched; });
        if (it == cart_.end())
            return;
        // Takes the price at each edit without writing the field back, so the user can go on
        // typing.
        applyEditedPrice(*it);
        recalculateTotals();
    });
}

void PosController::addToCart(const ProductListItem &product)
{
    const bool allowNegative = isAllowNegative_ == trueText;
    const qint64 stock = product.stock.value_or(0);
    if (CartLine *line = lineOf(product.id)) {
        // With a stock of 3 and 3 in the cart, a fourth unit is refused unless negative stock is
        // allowed.
        if (line->quantity >= stock && !allowNegative) {
            showKey(errorTitle, QStringLiteral("No more stock available"));
            return;
        }
        ++line->quantity;
    } else {
        if (stock < 1 && !allowNegative) {
            showKey(errorTitle, QStringLiteral("out_of_stock"));
            return;
        }
        CartLine added;
        added.product = product;
        added.quantity = 1;
        added.price = product.price;
        // Released later: a table row may still be bound to it while the line goes.
        added.priceField = std::shared_ptr<TextController>(new TextController, [](TextController *t) { t->deleteLater(); });
        // Filled in before the field is watched, so this first text does not pass for an edited
        // price.
        added.priceField->setText(fixed2(product.price));
        watchPriceField(added.priceField);
        cart_.push_back(std::move(added));
    }
    recalculateTotals();
}

void PosController::tapGridTile(int row)
{
    const auto &shown = filteredProducts();
    // The row counts in the list as shown, filtered or whole; one outside it is ignored.
    if (row < 0 || size_t(row) >= shown.size())
        return;
    const ProductListItem product = shown[size_t(row)];
    if (product.stock.value_or(0) < 1 && isAllowNegative_ == falseText) {
        showKey(errorTitle, QStringLiteral("Negative stock is not allowed"));
        return;
    }
    addToCart(product);
}

void PosController::tapStripTile(int row)
{
    const auto &shown = filteredProducts();
    if (row < 0 || size_t(row) >= shown.size())
        return;
    const ProductListItem product = shown[size_t(row)];
    // Unlike the grid, the strip makes no stock test of its own: addToCart refuses with its own
    // message.
    addToCart(product);
}

void PosController::addProductByBarcode(const QString &code)
{
    try {
        // The code leads to an id and the id to a row. When rows move after a sale, only the
        // second index has to follow. The whole list is searched, whatever filter is shown.
        const auto id = barcodeIds_.constFind(code);
        const auto row = id == barcodeIds_.constEnd() ? productRows_.constEnd() : productRows_.constFind(*id);
        if (row == productRows_.constEnd()) {
            showKey(errorTitle, QStringLiteral("Product not found"));
            return;
        }
        const ProductListItem product = products_[size_t(*row)];
        if (product.stock.value_or(0) > 0) {
            addToCart(product);
        } else if (isAllowNegative_ == falseText) {
            showKey(errorTitle, QStringLiteral("Negative stock is not allowed"));
        } else {
            addToCart(product);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Barcode entry failed:" << e.what();
        showKey(errorTitle, QStringLiteral("Product not found"));
    }
}

void PosController::submitBarcode()
{
    const QString code = barcodeField_.text();
    if (code.isEmpty())
        return;
    addProductByBarcode(code);
    // Emptied after a failed search too, otherwise the next scan would be added to the old code.
    barcodeField_.clear();
    requestBarcodeFocus(50, false);
}

void PosController::requestBarcodeFocus(int delayMs, bool logged)
{
    QTimer::singleShot(delayMs, this, [this, logged] {
        if (logged)
            qDebug().noquote() << "2. Requesting focus in toggleScanningMode...";
        // Checked when the timer fires and not when it is set, since closePos may have let go of
        // the field in between.
        if (barcodeFocus_)
            barcodeFocus_->forceActiveFocus();
        if (logged)
            qDebug().noquote() << "3. Has focus after request: "
                                      + QString(barcodeFocus_ && barcodeFocus_->hasActiveFocus() ? trueText : falseText);
    });
}

void PosController::setBarcodeFocus(QQuickItem *item)
{
    if (barcodeFocus_ == item)
        return;
    barcodeFocus_ = item;
    emit barcodeFocusChanged();
}

void PosController::setScanningMode(bool on)
{
    isScanning_ = on;
    notify();
    qDebug().noquote() << "1. Toggling scanning mode to: " + QString(on ? trueText : falseText);
    if (on) {
        requestBarcodeFocus(100, true);
    } else {
        qDebug().noquote() << "4. Unfocusing in toggleScanningMode...";
        if (barcodeFocus_)
            barcodeFocus_->setFocus(false);
    }
}

void PosController::recalculateTotals()
{
    double sum = 0;
    // Each line is rounded before it is added, so the total is the sum of the rounded lines: two
    // lines of 0.334 count 0.33 each and give 0.66, not 0.67.
    for (const CartLine &line : cart_)
        sum += round2(double(line.quantity) * line.price);
    subtotal_ = sum;
    // The rate is a percentage: 200 at a rate of 20 gives 40. A rate that is not a number counts
    // as 0.
    taxAmount_ = subtotal_ * parseDecimal(taxRate_).value_or(0) / 100;
    notify();
}

qint64 PosController::cartUnits() const
{
    qint64 units = 0;
    for (const CartLine &line : cart_)
        units += line.quantity;
    return units;
}

QString PosController::totalText() const
{
    return groupedNumber(subtotal_);
}

QString PosController::taxText() const
{
    return groupedNumber(taxAmount_);
}

void PosController::removeOneFromCart(const ProductListItem &product)
{
    auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CartLine &l) { return l.product.id == product.id; });
    if (it == cart_.end())
        return;
    // The last unit takes its line with it, so no line is left at 0.
    if (it->quantity < 2)
        cart_.erase(it);
    else
        --it->quantity;
    recalculateTotals();
}

void PosController::removeOneFromCart(int cartRow)
{
    if (cartRow < 0 || size_t(cartRow) >= cart_.size())
        return;
    // A copy, because the call may erase the very line a reference would point into.
    const ProductListItem product = cart_[size_t(cartRow)].product;
    removeOneFromCart(product);
}

void PosController::applyEditedPrice(CartLine &line)
{
    const QString text = line.priceField ? line.priceField->text() : QString();
    // A field that is empty, holds a lone point, cannot be parsed or is negative leaves the last
    // counted price, so clearing it to type a new price does not make the line free.
    if (text.isEmpty() || text == QStringLiteral("."))
        return;
    const std::optional<double> value = parseDecimal(text);
    if (!value || *value < 0)
        return;
    line.price = round2(*value);
}

QString PosController::priceError(const QString &text) const
{
    return validateInput(text, 1, 30, QStringLiteral("number"));
}

void PosController::showCountedPrice(int cartRow)
{
    if (cartRow < 0 || size_t(cartRow) >= cart_.size())
        return;
    CartLine &line = cart_[size_t(cartRow)];
    if (!line.priceField)
        return;
    // "3.456" counts 3.46 and "3,5" (refused) the price before it: the field says so.
    const std::optional<double> typed = priceError(line.priceField->text()).isEmpty()
        ? parseDecimal(line.priceField->text()) : std::nullopt;
    // "3.5" stays as typed, since it equals the price. Writing the field runs the price edit once
    // more, on the text just set.
    if (!typed || *typed != line.price)
        line.priceField->setText(fixed2(line.price));
}

bool PosController::checkSaleFields()
{
    // Only an empty code is refused: the form of this screen has no other bounds.
    const QString error = validateInput(invoiceField_.text(), 1, std::numeric_limits<int>::max(), QString());
    // The signal goes out only when the message changes, as this also runs on edits of the code
    // while an error is shown.
    if (error != invoiceError_) {
        invoiceError_ = error;
        emit changed();
    }
    return invoiceError_.isEmpty();
}

void PosController::writeDateField(const QDateTime &date)
{
    dateField_.write(date);
    // Remembers the text this controller wrote; completeSale takes a different text in the field
    // for a date typed by the user.
    writtenDate_ = dateField_.text();
}

void PosController::pickPosDate(const QDate &date)
{
    if (dateField_.pick(date)) {
        writtenDate_ = dateField_.text();
        // Keeps completeSale from replacing the picked date with the moment of the sale.
        datePicked_ = true;
    }
    notify();
}

void PosController::pickPosDateIso(const QString &isoDate)
{
    pickPosDate(QDate::fromString(isoDate, Qt::ISODate));
}

void PosController::leaveWithCart()
{
    cart_.clear();
    recalculateTotals();
}

void PosController::setPaymentPaid(bool on)
{
    paid_ = on;
    paymentType_ = cashOrPending(on);
    notify();
}

void PosController::setTicketPath(const QString &path)
{
    ticketPath_ = path;
    emit changed();
}

void PosController::completeCashSale()
{
    completeSale(cashOrPending(paid_));
}

void PosController::completeCardSale()
{
    completeSale(2);
}

void PosController::confirmCashPayment()
{
    completeSale(cashOrPending(paid_), [this] { afterConfirmation(); });
}

void PosController::confirmCardPayment()
{
    completeSale(2, [this] { afterConfirmation(); });
}

void PosController::afterConfirmation()
{
    // Called after the sale is stored, so a refused or failed sale asks for no ticket sheet. The
    // setting is read when the delay is over.
    QTimer::singleShot(PosTiming::ticketSheetDelayMs, this, [this] {
        if (isTicketShowing_ == trueText)
            emit ticketSheetRequested();
    });
}

// True means that the write has started, not that the sale is stored; `stored` runs after it
// succeeds. The checks come before the write, and a refusal leaves the cart as it was.
bool PosController::completeSale(qint64 paymentType, std::function<void()> stored)
{
    // A second confirmation while a sale is being stored stores nothing more.
    if (writing())
        return false;
    const St before = status();
    paymentType_ = paymentType;
    if (cart_.empty())
        return false;
    // The code is still being read: the field holds no code to store yet.
    if (invoiceWanted_ && loadPending())
        return false;
    if (!checkSaleFields())
        return false;
    // Also used when the write fails, long after this method has returned, so it keeps its own
    // copy of the earlier status. It returns false so that a check can return it directly.
    auto refuse = [this, before](const QString &message) {
        setStatus(before);
        showKey(errorTitle, message);
        notify();
        return false;
    };

    // Unless a date was picked (or typed), the sale takes the moment it is confirmed.
    if (dateField_.text() != writtenDate_) {
        const QDateTime typed = parseDate(dateField_.text(), DateField::pattern);
        if (!typed.isValid())
            return refuse(QStringLiteral("date_error"));
        dateField_.setDate(typed);
        // The accepted text becomes the known one, so the next sale does not take it for newly
        // typed.
        writtenDate_ = dateField_.text();
        datePicked_ = true;
    } else if (!datePicked_) {
        dateField_.setDate(now());
        writeDateField(dateField_.date());
    }
    // Read back from the field, so the rows are stored with the date it shows.
    const QDateTime date = parseDate(dateField_.text(), DateField::pattern);
    const std::optional<qint64> clientId = parseWhole(clientIdField_.text());
    if (!date.isValid())
        return refuse(QStringLiteral("date_error"));
    if (!clientId)
        return refuse(saleFailed);

    // The lines are stored as they are now; the ticket is made from the same values.
    const std::vector<CartLine> sold = cart_;
    // Kept now because the field can change during the write; the income, the ticket and the step
    // to the next code all use this copy.
    const QString storedInvoice = invoiceField_.text();
    const SaleTicket ticket{logoPath_, businessName_, storedInvoice, clientIdField_.text(), address_, extra_,
                            subtotal_, taxAmount_, dateField_.date(), sold, currency_, taxRate_, paymentType_, language_};
    const qint64 roleId = parseWhole(roleId_).value_or(0);
    // Decides whether income is booked with the sale; with another payment type just the sale rows
    // are written.
    const bool cash = paymentType_ == PaymentCode::Cash;
    // Every line and the income in one transaction: the sale is stored whole or not at all.
    const bool started = startWrite<bool>(
        [rows = saleRows(sold, date, *clientId), cash, storedInvoice, total = subtotal_, date, roleId,
         stamp = now()](AppDatabase &db) {
            // All that is used here was copied beforehand, so edits to the cart or the fields
            // during the write do not reach it.
            db.transaction([&] {
                db.insertAll(rows);
                if (cash)
                    insertCashIncome(db, storedInvoice, total, date, roleId, stamp);
            });
            return true;
        },
        [this, ticket, stored = std::move(stored)](bool &) {
            // First the ticket and the cart, then the caller's step, which may ask for the ticket
            // sheet.
            saleStored(ticket);
            if (stored)
                stored();
        },
        [refuse](const std::exception &e) {
            qWarning().noquote() << "Sale not stored:" << e.what();
            refuse(saleFailed);
        });
    if (!started)
        return false;
    // Set only after the write was accepted; saleStored or refuse replaces it when the write ends.
    setStatus(St::loading);
    notify();
    return true;
}

void PosController::saleStored(const SaleTicket &ticket)
{
    if (ticketStep_) {
        try {
            // The sale is already in the database, so a ticket that fails is just logged: stopping
            // here would leave sold units in the cart, ready to be sold twice.
            ticketStep_(*this, ticket);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Ticket not made:" << e.what();
        }
    }

    // Only the units sold leave the cart (lines added while the sale was stored stay).
    for (const CartLine &s : ticket.lines) {
        auto it = std::find_if(cart_.begin(), cart_.end(), [&](const CartLine &l) { return l.product.id == s.product.id; });
        if (it == cart_.end())
            continue;
        // With 2 sold and 3 in the cart by now, 1 stays. A line removed in the meantime was
        // skipped above.
        if (it->quantity > s.quantity)
            it->quantity -= s.quantity;
        else
            cart_.erase(it);
    }
    recalculateTotals();
    // Ready for the next sale without reading every code and recounting every stock.
    stepInvoiceNumber(ticket.invoice);
    takeSoldUnits(ticket.lines);
    // Either step before this may have started a load; the status then stays at loading until that
    // load lands.
    setStatus(loadPending() ? St::loading : St::success);
    notify();
}

// Makes one row for each cart line, all with the same code, client, date and payment type. The
// code and the payment type come from the controller, so completeSale must have settled both
// before it calls this.
std::vector<SalesCompanion> PosController::saleRows(const std::vector<CartLine> &lines, const QDateTime &date,
                                                    qint64 clientId) const
{
    SalesCompanion shared;
    shared.invoice = invoiceField_.text();
    shared.clientid = clientId;
    shared.roleid = parseWhole(roleId_).value_or(0);
    shared.paid = paymentType_;
    shared.user = parseWhole(settings_.valueOr(keys::status, QStringLiteral("2"))).value_or(2);
    shared.date = date;
    shared.active = true;
    std::vector<SalesCompanion> rows;
    rows.reserve(lines.size());
    for (const CartLine &line : lines) {
        SalesCompanion row = shared;
        row.productid = line.product.id;
        row.qty = line.quantity;
        row.price = line.price;
        // The moment the row is made, while the sale's date may be one the user picked.
        row.timestamp = now();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tolvane
