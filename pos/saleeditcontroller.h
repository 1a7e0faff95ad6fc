#pragma once

// Route "/saleedit" with {"sale": a Sale, "roleid": the sales table's role id}: one sales line
// corrected. A sales row is never updated in place: a save writes a new row with the edited
// values, deactivates the old one and rebuilds the cash-book income of the invoice (of both
// invoices when the code changed), all in one transaction.

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "database/records.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvane {

class Services;

class EditSaleController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *invoiceField READ invoiceField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    Q_PROPERTY(tolvane::TextController *quantityField READ quantityField CONSTANT)
    Q_PROPERTY(tolvane::TextController *priceField READ priceField CONSTANT)
    Q_PROPERTY(tolvane::TextController *productIdField READ productIdField CONSTANT)
    Q_PROPERTY(tolvane::TextController *productNameField READ productNameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *clientIdField READ clientIdField CONSTANT)
    Q_PROPERTY(tolvane::TextController *clientNameField READ clientNameField CONSTANT)
    Q_PROPERTY(QVariantList productItems READ productItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList clientItems READ clientItems NOTIFY itemsChanged)
    Q_PROPERTY(bool paid READ paid WRITE setEditPaid NOTIFY changed)
    Q_PROPERTY(int paymentType READ paymentType NOTIFY changed)
    Q_PROPERTY(bool priceDiffers READ priceDiffers NOTIFY changed)
    Q_PROPERTY(QString productPriceText READ productPriceText NOTIFY changed)
    Q_PROPERTY(QUrl productImageUrl READ productImageUrl NOTIFY changed)
    Q_PROPERTY(bool saving READ writing NOTIFY writingChanged)
    // The message under each field after a refused save; empty when the field is valid.
    Q_PROPERTY(QString invoiceError READ invoiceError NOTIFY changed)
    Q_PROPERTY(QString dateError READ dateError NOTIFY changed)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY changed)
    Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
    Q_PROPERTY(QString clientError READ clientError NOTIFY changed)
    Q_PROPERTY(QString productError READ productError NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    enum class SaveResult { Saving, Saved, Unchanged, Refused, Failed };
    Q_ENUM(SaveResult)

    explicit EditSaleController(const Services &services, QObject *parent = nullptr);
    ~EditSaleController() override;

    void onInit() { initEditSale(); }
    void initEditSale();
    // The pickers and the names of the sale, read off the UI thread.
    void loadEditSale();
    // The product picker changed, or the price field: the chosen product, its image and the
    // warning that the typed price is not its price.
    Q_INVOKABLE void onEditProductChanged();
    Q_INVOKABLE void pickEditSaleDate();
    // The date picker's answer as "yyyy-MM-dd", so no time zone moves the day.
    Q_INVOKABLE void setPickedDate(const QString &isoDate);
    Q_INVOKABLE void setEditPaid(bool value);
    // Saving: the checks against the database and the transaction run as one write request, and
    // its answer becomes lastResult(). Saved: the table shows again, reloaded. Unchanged: nothing
    // differs, nothing is stored. Refused: a field's message or the stock guard. Failed: the
    // database refused, "Error".
    SaveResult saveEditedSale();
    SaveResult lastResult() const { return lastResult_; }
    Q_INVOKABLE int save() { return int(saveEditedSale()); }

    TextController *invoiceField() { return &invoiceField_; }
    DateField *dateField() { return &dateField_; }
    TextController *quantityField() { return &quantityField_; }
    TextController *priceField() { return &priceField_; }
    TextController *productIdField() { return &productIdField_; }
    TextController *productNameField() { return &productNameField_; }
    TextController *clientIdField() { return &clientIdField_; }
    TextController *clientNameField() { return &clientNameField_; }
    QVariantList productItems() const { return productItems_; }
    QVariantList clientItems() const { return clientItems_; }
    bool paid() const { return paid_; }
    int paymentType() const { return int(paymentType_); }
    bool priceDiffers() const { return priceDiffers_; }
    QString productPriceText() const;
    QUrl productImageUrl() const;
    QString productImage() const { return productImage_; }
    bool saving() const { return writing(); }
    QString invoiceError() const { return invoiceError_; }
    QString dateError() const { return dateError_; }
    QString quantityError() const { return quantityError_; }
    QString priceError() const { return priceError_; }
    QString clientError() const { return clientError_; }
    QString productError() const { return productError_; }
    const std::optional<Sale> &sale() const { return sale_; }
    QDateTime saleDate() const { return dateField_.date(); }

    void setClock(Clock clock) { clock_ = std::move(clock); }

signals:
    void itemsChanged();
    void datePickerRequested(const QDateTime &initial, const QDateTime &first, const QDateTime &last);
    void validationFailed();

private:
    struct EditedValues
    {
        QString invoice;
        QDateTime date;
        qint64 clientId = 0;
        qint64 productId = 0;
        qint64 qty = 0;
        double price = 0;
    };
    std::optional<EditedValues> readFields();
    SaveResult answer(SaveResult result);
    std::optional<qint64> roleIdForRows();
    void showTableAgain();
    void takePickedProduct(std::optional<Product> product);
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    Clock clock_;

    TextController invoiceField_;
    DateField dateField_;
    qint64 paymentType_ = codeOf(PaymentCode::Pending);
    TextController quantityField_;
    TextController priceField_;
    TextController productIdField_;
    TextController productNameField_;
    TextController clientIdField_;
    TextController clientNameField_;
    bool priceDiffers_ = false;
    std::optional<QString> routeRoleId_;
    bool paid_ = false;
    QVariantList productItems_;
    QVariantList clientItems_;
    std::optional<Sale> sale_;
    std::optional<Product> product_;
    QString productImage_ = QStringLiteral("noimage");
    // The date text the sale opened with: while it stands, the row keeps its time of day.
    QString openedDateText_;
    SaveResult lastResult_ = SaveResult::Unchanged;
    // Counts the product picks: only the latest one's read lands.
    quint64 productPick_ = 0;

    QString invoiceError_;
    QString dateError_;
    QString quantityError_;
    QString priceError_;
    QString clientError_;
    QString productError_;
};

} // namespace tolvane
