#pragma once

// The point of sale's state: shop settings, the products on offer with their stock, the cart of
// the sale in progress with its totals, invoice code, date and client, and the completion of a
// sale in cash or by card. The page shows it and calls its operations; every rule lives here.

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "database/appdatabase.h"
#include "database/listitems.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

class PosProductModel;
class CartModel;
class Services;

// The product sold most comes first.
int compareBySoldDescending(const ProductListItem &a, const ProductListItem &b);

// Builds the list row of a product: its category name (from `categoryNames`, "Unknown Category"
// when absent) and its stock figures (zero when `stock` has no entry, as for a product that was
// never bought or sold). `roleId` is the building screen's own role id, not the product's.
ProductListItem makeProductListItem(const Product &product, qint64 roleId,
                                    const QHash<qint64, QString> &categoryNames,
                                    const StockFigures &stock);

struct CartLine
{
    ProductListItem product;
    qint64 quantity = 1;
    double price = 0;
    // The unit price as typed; it outlives the line's row in the table.
    std::shared_ptr<TextController> priceField;
};

// What a stored sale hands to the ticket step: the values the ticket is painted from, taken
// before the cart is emptied.
struct SaleTicket
{
    QString logoPath;
    QString businessName;
    QString invoice;
    QString clientId;
    QString address;
    QString extra;
    double subtotal = 0;
    double taxAmount = 0;
    QDateTime saleDate;
    std::vector<CartLine> lines;
    QString currency;
    QString taxRate;
    qint64 paymentType = codeOf(PaymentCode::Cash);
    QString language;
};

class PosController;

// The ticket step of a stored sale, brought by the ticket feature as a service
// (host.provide<SaleTicketHandler>(…)): every point of sale made afterwards hands it each sale.
class SaleTicketHandler
{
public:
    virtual ~SaleTicketHandler() = default;
    virtual void saleStored(PosController &pos, const SaleTicket &ticket) = 0;
};

class PosController : public tolvane::PageController
{
    Q_OBJECT
    Q_MOC_INCLUDE("pos/posmodels.h")
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString businessName READ businessName NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(QString taxRate READ taxRate NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString ticketPath READ ticketPath NOTIFY changed)
    Q_PROPERTY(QString logoPath READ logoPath NOTIFY changed)
    Q_PROPERTY(bool paid READ paid WRITE setPaymentPaid NOTIFY changed)
    Q_PROPERTY(int paymentType READ paymentType NOTIFY changed)
    Q_PROPERTY(bool isScanning READ isScanning WRITE setScanningMode NOTIFY changed)
    Q_PROPERTY(bool isEditingPrice READ priceEditable NOTIFY changed)
    Q_PROPERTY(bool completing READ completing NOTIFY writingChanged)
    Q_PROPERTY(tolvane::TextController *invoiceField READ invoiceField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    Q_PROPERTY(tolvane::TextController *clientIdField READ clientIdField CONSTANT)
    Q_PROPERTY(tolvane::TextController *clientNameField READ clientNameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *barcodeField READ barcodeField CONSTANT)
    Q_PROPERTY(QQuickItem *barcodeFocus READ barcodeFocus WRITE setBarcodeFocus NOTIFY barcodeFocusChanged)
    Q_PROPERTY(QVariantList clientItems READ clientItems NOTIFY clientsChanged)
    Q_PROPERTY(tolvane::PosProductModel *gridProducts READ gridProducts CONSTANT)
    Q_PROPERTY(tolvane::PosProductModel *stripProducts READ stripProducts CONSTANT)
    Q_PROPERTY(tolvane::CartModel *cartModel READ cartModel CONSTANT)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double taxAmount READ taxAmount NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString taxText READ taxText NOTIFY changed)
    Q_PROPERTY(int cartLineCount READ cartLineCount NOTIFY changed)
    Q_PROPERTY(qint64 cartUnits READ cartUnits NOTIFY changed)
    // Units can pass what a QML int holds: the text is made here.
    Q_PROPERTY(QString cartUnitsText READ cartUnitsText NOTIFY changed)
    // The message under the invoice field once a sale was refused for it; empty otherwise.
    Q_PROPERTY(QString invoiceError READ invoiceError NOTIFY changed)
    Q_PROPERTY(bool cartEmpty READ cartEmpty NOTIFY changed)
    // The last load found no product to offer (the page then shows the no-data animation).
    Q_PROPERTY(bool nothingOffered READ nothingOffered NOTIFY changed)
    Q_PROPERTY(QDateTime saleDate READ saleDate NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;
    // The ticket of a stored sale: painted and offered by the ticket feature. Runs once per
    // stored sale, after its rows are committed and before the cart is emptied.
    using TicketStep = std::function<void(PosController &, const SaleTicket &)>;

    explicit PosController(const Services &services, QObject *parent = nullptr);
    ~PosController() override;

    // The registry's init hook.
    void onInit() { initPos(); }
    void initPos();
    // The router releases the controller with its route; the page's focus item goes first.
    void closePos();

    // Tests move the clock; the application reads the system's.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setTicketStep(TicketStep step) { ticketStep_ = std::move(step); }

    // Full reads, made when the screen opens, all in the page's one load. After its own sale
    // the screen steps the code on and takes the sold units off the figures it holds; it reads
    // in full again only when it holds none (the last load failed or another is still running,
    // the code was unreadable). While the code is being read no sale is stored.
    Q_INVOKABLE void refreshInvoiceNumber();
    Q_INVOKABLE void loadPosProducts();
    void loadPosClients();

    void addToCart(const ProductListItem &product);
    Q_INVOKABLE void addProductByBarcode(const QString &code);
    // The barcode field was submitted: add, clear, and bring the focus back for the next scan.
    Q_INVOKABLE void submitBarcode();
    // A tile of the wide layout's grid: refuses a product without stock when negative stock is
    // off ("false"); the strip's tile adds at once.
    Q_INVOKABLE void tapGridTile(int row);
    Q_INVOKABLE void tapStripTile(int row);
    Q_INVOKABLE void removeOneFromCart(int cartRow);
    void removeOneFromCart(const ProductListItem &product);
    void applyEditedPrice(CartLine &line);
    // The message under a cart price while its text is not a price the line can take.
    Q_INVOKABLE QString priceError(const QString &text) const;
    // The cashier left a cart price: the field shows the price the line counts, unless its text
    // already reads as that price.
    Q_INVOKABLE void showCountedPrice(int cartRow);
    // The fields a sale needs: an empty invoice gets the field's message and stores nothing.
    Q_INVOKABLE bool checkSaleFields();
    void recalculateTotals();
    Q_INVOKABLE void filterPosProducts(const QString &query);
    Q_INVOKABLE void setScanningMode(bool on);
    // A date picked on the screen (midnight of that day).
    Q_INVOKABLE void pickPosDate(const QDate &date);
    // The same from QML, as "yyyy-MM-dd" so that no time zone moves the day.
    Q_INVOKABLE void pickPosDateIso(const QString &isoDate);
    // "leave" in the confirmation of leaving with products in the cart.
    Q_INVOKABLE void leaveWithCart();

    Q_INVOKABLE void setPaymentPaid(bool on);
    Q_INVOKABLE void completeCashSale();
    Q_INVOKABLE void completeCardSale();
    // The confirmations' "confirm": the sale, then a moment later (PosTiming) the ticket sheet when the
    // settings ask for it and the sale was stored.
    Q_INVOKABLE void confirmCashPayment();
    Q_INVOKABLE void confirmCardPayment();

    // Set by the ticket step once the image is written.
    void setTicketPath(const QString &path);

    QString language() const { return language_; }
    QString businessName() const { return businessName_; }
    QString extra() const { return extra_; }
    QString address() const { return address_; }
    QString taxRate() const { return taxRate_; }
    QString currency() const { return currency_; }
    QString roleId() const { return roleId_; }
    QString userName() const { return userName_; }
    QString ticketPath() const { return ticketPath_; }
    QString logoPath() const { return logoPath_; }
    QString isTicketShowing() const { return isTicketShowing_; }
    QString isEditingPrice() const { return isEditingPrice_; }
    QString isAllowNegative() const { return isAllowNegative_; }
    QString isOutOfStock() const { return isOutOfStock_; }
    bool showOutOfStock() const { return showOutOfStock_; }
    bool priceEditable() const { return isEditingPrice_ == QStringLiteral("true"); }
    bool paid() const { return paid_; }
    int paymentType() const { return int(paymentType_); }
    bool isScanning() const { return isScanning_; }
    bool completing() const { return writing(); }
    QDateTime saleDate() const { return dateField_.date(); }

    TextController *invoiceField() { return &invoiceField_; }
    DateField *dateField() { return &dateField_; }
    TextController *clientIdField() { return &clientIdField_; }
    TextController *clientNameField() { return &clientNameField_; }
    TextController *barcodeField() { return &barcodeField_; }
    QQuickItem *barcodeFocus() const { return barcodeFocus_; }
    void setBarcodeFocus(QQuickItem *item);

    const std::vector<ProductListItem> &products() const { return products_; }
    // The products the grid and the strip show: all held ones, or those the search matches.
    const std::vector<ProductListItem> &filteredProducts() const { return query_.isEmpty() ? products_ : filteredProducts_; }
    const std::vector<CartLine> &cart() const { return cart_; }
    std::vector<CartLine> &cart() { return cart_; }
    const std::vector<Client> &clients() const { return clients_; }
    QVariantList clientItems() const { return clientItems_; }
    PosProductModel *gridProducts() { return gridModel_; }
    PosProductModel *stripProducts() { return stripModel_; }
    CartModel *cartModel() { return cartModel_; }

    double subtotal() const { return subtotal_; }
    double taxAmount() const { return taxAmount_; }
    QString totalText() const;
    QString taxText() const;
    int cartLineCount() const { return int(cart_.size()); }
    qint64 cartUnits() const;
    QString cartUnitsText() const { return QString::number(cartUnits()); }
    QString invoiceError() const { return invoiceError_; }
    bool cartEmpty() const { return cart_.empty(); }
    bool nothingOffered() const { return status() == St::success && products_.empty(); }

signals:
    void clientsChanged();
    void barcodeFocusChanged();
    // PosTiming::ticketSheetDelayMs after a confirmed sale that was stored, when "isTicketShowing" is "true".
    void ticketSheetRequested();

private:
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
    void notify();
    void publishProducts();
    void readSettings();
    // Starts the load of everything wanted and not yet read.
    void startReads();
    void landed(St status);
    void takeClients(std::vector<Client> clients);
    // Stores the cart as a sale, as a write; `stored` runs once it is stored. False when nothing
    // is written (an empty cart, a field refused, a sale already being stored).
    bool completeSale(qint64 paymentType, std::function<void()> stored = {});
    // The ticket sheet, a moment after the sale was stored, when tickets are shown.
    void afterConfirmation();
    // The rows of the sale of `lines`, as they are stored.
    std::vector<SalesCompanion> saleRows(const std::vector<CartLine> &lines, const QDateTime &date,
                                         qint64 clientId) const;
    // The stored sale's answer: its ticket, and the screen ready for the next sale.
    void saleStored(const SaleTicket &ticket);
    void writeDateField(const QDateTime &date);
    void writeInvoiceField();
    // After a sale of this screen: the code after `storedCode`, and the sold units taken off the
    // figures held, as a full reload would show them.
    void stepInvoiceNumber(const QString &storedCode);
    void takeSoldUnits(const std::vector<CartLine> &sold);
    bool listedBefore(const ProductListItem &a, const ProductListItem &b) const;
    void requestBarcodeFocus(int delayMs, bool logged);
    CartLine *lineOf(qint64 productId);
    void watchPriceField(const std::shared_ptr<TextController> &field);

    Clock clock_;
    TicketStep ticketStep_;

    QString language_;
    QString businessName_ = QStringLiteral("Tolvane");
    QString extra_ = QStringLiteral("Vat. 000 000 000 000");
    QString address_ = QStringLiteral("Calle Principal 123, Ciudad");
    QString taxRate_ = QStringLiteral("20");
    QString currency_ = QStringLiteral("Dhs");
    QString roleId_ = QStringLiteral("0");
    QString userName_;
    TextController invoiceField_;
    QString invoiceError_;
    // Its date is the sale's.
    DateField dateField_;
    qint64 paymentType_ = codeOf(PaymentCode::Cash);
    QString ticketPath_;
    QString isTicketShowing_;
    QString isEditingPrice_;
    QString isAllowNegative_;
    QString isOutOfStock_;
    bool showOutOfStock_ = false;
    TextController clientIdField_;
    TextController clientNameField_;
    bool isScanning_ = false;
    TextController barcodeField_;
    QPointer<QQuickItem> barcodeFocus_;
    std::vector<ProductListItem> products_;
    // What a scan looks up: each listed product's id under its barcode, and its place in
    // `products_` under its id (a sale moves places, never ids).
    QHash<QString, qint64> barcodeIds_;
    QHash<qint64, qsizetype> productRows_;
    double subtotal_ = 0;
    double taxAmount_ = 0;
    std::vector<CartLine> cart_;
    std::vector<ProductListItem> filteredProducts_;
    QVariantList clientItems_;
    std::vector<Client> clients_;
    bool paid_ = true;
    QString logoPath_;

    // The search typed last: a reload shows the current stock through it.
    QString query_;
    // A date was picked (or typed): it stays for every later sale. Otherwise each sale takes the
    // moment it is confirmed.
    bool datePicked_ = false;
    QString writtenDate_;
    bool clientsLoaded_ = false;
    // What the next load reads: a superseded load leaves them set for the one after it.
    bool productsWanted_ = false;
    bool clientsWanted_ = false;
    bool invoiceWanted_ = false;
    // `products` holds the figures of a load that succeeded, kept up to date by this screen's
    // own sales; `loadRank` is each listed product's place in the load, which breaks ties of
    // the sold-most order as the load's stable sort did.
    bool productsHeld_ = false;
    std::unordered_map<qint64, qsizetype> loadRank_;
    // The number of the next invoice code; none when it could not be read.
    std::optional<qint64> nextInvoice_;

    PosProductModel *gridModel_ = nullptr;
    PosProductModel *stripModel_ = nullptr;
    CartModel *cartModel_ = nullptr;
};

} // namespace tolvane
