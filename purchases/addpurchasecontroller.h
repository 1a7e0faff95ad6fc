#pragma once

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "database/records.h"
#include "app/core/pagecontroller.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

class PurchasesController;

// The lines of a purchase being entered. Each line owns its six texts (product id, quantity,
// price, cost, margin, product name); only addLine and removeLine change how many there are,
// so the six always go together.
class PurchaseLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        QuantityRole,
        PriceRole,
        CostRole,
        MarginRole,
        ProductNameRole,
        TotalTextRole,
        ProductErrorRole,
    };

    struct Line
    {
        std::unique_ptr<TextController> productId = std::make_unique<TextController>();
        std::unique_ptr<TextController> quantity = std::make_unique<TextController>();
        std::unique_ptr<TextController> price = std::make_unique<TextController>();
        std::unique_ptr<TextController> cost = std::make_unique<TextController>();
        std::unique_ptr<TextController> margin = std::make_unique<TextController>();
        std::unique_ptr<TextController> productName = std::make_unique<TextController>();
        QString productError;
        // The line's last total that could be computed, shown while a cell is not a number.
        double keptTotal = 0;
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(lines_.size()); }
    void append();
    bool removeAt(int i);
    Line *line(int i);
    const std::vector<std::unique_ptr<Line>> &lines() const { return lines_; }
    // The totals (and error marks) of every line may have changed.
    void refresh();
    // quantity × cost; none while either holds a text that is not a number (an empty cell
    // counts as 0).
    static std::optional<double> totalOf(const Line &line);
    // The total a line shows: totalOf, else the last one that could be computed.
    static double shownTotal(const Line &line);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<std::unique_ptr<Line>> lines_;
};

// Route "/puradd": one provider's invoice of one or more lines. The save writes every line as a
// purchases row, and with "updatePrices" "true" the picked products' cost and price, all in one
// transaction.
class AddPurchaseController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *invoiceField READ invoiceField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    Q_PROPERTY(tolvane::TextController *paidField READ paidField CONSTANT)
    Q_PROPERTY(tolvane::TextController *providerIdField READ providerIdField CONSTANT)
    Q_PROPERTY(tolvane::TextController *providerNameField READ providerNameField CONSTANT)
    Q_PROPERTY(tolvane::PurchaseLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(QVariantList productItems READ productItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList providerItems READ providerItems NOTIFY itemsChanged)
    Q_PROPERTY(bool paid READ paid NOTIFY changed)
    Q_PROPERTY(bool updatePrices READ updatePrices NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString providerError READ providerError NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QDateTime purchaseDate READ purchaseDate NOTIFY changed)

public:
    explicit AddPurchaseController(const Services &services, QObject *parent = nullptr);

    void onInit() { initAddPurchase(); }
    void initAddPurchase();
    // The products and providers to pick, read off this thread.
    void loadPickers();

    TextController *invoiceField() { return &invoice_; }
    DateField *dateField() { return &date_; }
    TextController *paidField() { return &paidCode_; }
    TextController *providerIdField() { return &providerId_; }
    TextController *providerNameField() { return &providerName_; }
    PurchaseLinesModel *lines() { return &lines_; }
    QVariantList productItems() const { return productItems_; }
    QVariantList providerItems() const { return providerItems_; }
    bool paid() const { return paid_; }
    bool updatePrices() const { return updatePrices_; }
    QString roleId() const { return roleId_; }
    QString providerError() const { return providerError_; }
    bool saving() const { return saving_; }
    QDateTime purchaseDate() const { return date_.date(); }

    Q_INVOKABLE void addLine();
    Q_INVOKABLE void removeLine(int i);
    // The edits of a line's cells: `text` is the cell's new text, which the line takes before
    // anything is computed from it. A cost, margin or price that is not a number (while it is
    // being typed, or refused) moves no other cell.
    Q_INVOKABLE void onCostChanged(int i, const QString &text);
    Q_INVOKABLE void onMarginChanged(int i, const QString &text);
    Q_INVOKABLE void onPriceChanged(int i, const QString &text);
    // The totals follow the quantity.
    Q_INVOKABLE void onQuantityChanged(int i, const QString &text);
    // A product picked from the list on line i: its stored cost and price, and the margin
    // between them, fill the line.
    Q_INVOKABLE void onProductPicked(int i, const QString &productId);
    Q_INVOKABLE double lineTotal(int i) const;
    Q_INVOKABLE double purchaseTotal() const;
    // "Total: " and the purchase total, the sum of the totals the lines show.
    QString totalText() const;
    Q_INVOKABLE void setPaid(bool paid);
    // Asks the page to open the date picker (datePickerRequested); its answer comes back
    // through setPickedDate, an invalid date for a cancelled pick.
    Q_INVOKABLE void pickPurchaseDate();
    Q_INVOKABLE void setPickedDate(const QDateTime &picked);

    // Field messages ("" when valid), for the page's validators and the save.
    Q_INVOKABLE QString dateError(const QString &text) const;
    Q_INVOKABLE QString invoiceError(const QString &text) const;
    // The quantity is a whole number; a cost, a margin or a price a decimal number with a point.
    Q_INVOKABLE QString quantityError(const QString &text) const;
    Q_INVOKABLE QString amountError(const QString &text) const;

    // True when the purchase was written.
    Q_INVOKABLE bool savePurchase();

signals:
    void itemsChanged();
    void datePickerRequested(const QDateTime &initial, const QDateTime &first, const QDateTime &last);
    // The form has fields to mark: the page validates each one.
    void validationFailed();

private:
    bool formValid();
    void refresh();

    TextController invoice_;
    DateField date_;
    TextController paidCode_;
    TextController providerId_;
    TextController providerName_;
    PurchaseLinesModel lines_;
    QVariantList productItems_;
    QVariantList providerItems_;
    QString roleId_;
    QString updatePricesText_ = QStringLiteral("true");
    bool updatePrices_ = true;
    bool paid_ = true;
    bool saving_ = false;
    QString providerError_;
};

} // namespace tolvane
