/*
 * Holds the state of a form that edits one purchase and exposes it to QML as properties. The text
 * and date fields are members handed out by pointer, the pick lists and error texts are plain
 * values announced by signals, and the checks and the save are invokable from QML. The record
 * being edited and its id are optional, so the controller can exist without a purchase. The
 * template at the end takes a typed record out of a route argument and serves other controllers as
 * well.
 */
#pragma once

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "database/records.h"
#include "app/core/pagecontroller.h"

#include <QDateTime>
#include <QVariantList>

#include <optional>

namespace tolvane {

// Route "/puredit" with {"purchase": a Purchase}: rewrites that one purchases row.
class EditPurchaseController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(tolvane::TextController *invoiceField READ invoiceField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    Q_PROPERTY(tolvane::TextController *paidField READ paidField CONSTANT)
    Q_PROPERTY(tolvane::TextController *quantityField READ quantityField CONSTANT)
    Q_PROPERTY(tolvane::TextController *costField READ costField CONSTANT)
    Q_PROPERTY(tolvane::TextController *priceField READ priceField CONSTANT)
    Q_PROPERTY(tolvane::TextController *providerNameField READ providerNameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *providerIdField READ providerIdField CONSTANT)
    Q_PROPERTY(tolvane::TextController *productNameField READ productNameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *productIdField READ productIdField CONSTANT)
    Q_PROPERTY(QVariantList productItems READ productItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList providerItems READ providerItems NOTIFY itemsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString providerError READ providerError NOTIFY changed)
    Q_PROPERTY(QString productError READ productError NOTIFY changed)

public:
    explicit EditPurchaseController(const Services &services, QObject *parent = nullptr);

    void onInit() { initEditPurchase(); }
    void initEditPurchase();
    // The products and providers to pick and the purchase's two names, read off this thread.
    void loadPickers();

    // The field getters return the addresses of members, so each pointer stays the same for the
    // controller's whole life, which is what lets the properties be CONSTANT. The controller owns
    // the fields: nobody else may delete them or keep a pointer after it is gone.
    TextController *invoiceField() { return &invoice_; }
    DateField *dateField() { return &date_; }
    TextController *paidField() { return &paid_; }
    TextController *quantityField() { return &quantity_; }
    TextController *costField() { return &cost_; }
    TextController *priceField() { return &price_; }
    TextController *providerNameField() { return &providerName_; }
    TextController *providerIdField() { return &providerId_; }
    TextController *productNameField() { return &productName_; }
    TextController *productIdField() { return &productId_; }
    QVariantList productItems() const { return productItems_; }
    QVariantList providerItems() const { return providerItems_; }
    bool saving() const { return saving_; }
    QString providerError() const { return providerError_; }
    QString productError() const { return productError_; }
    std::optional<qint64> purchaseId() const { return purchaseId_; }

    // These checks take the text as an argument and are const, so they can be asked about any text
    // without storing a result. The provider and product errors are different: they are stored and
    // reach QML through changed().
    Q_INVOKABLE QString invoiceError(const QString &text) const;
    Q_INVOKABLE QString dateError(const QString &text) const;
    Q_INVOKABLE QString numberError(const QString &text) const;
    // The quantity is a whole number; the cost and the price decimal numbers with a point.
    Q_INVOKABLE QString quantityError(const QString &text) const;
    Q_INVOKABLE QString amountError(const QString &text) const;

    Q_INVOKABLE void pickPurchaseDate();
    Q_INVOKABLE void setPickedDate(const QDateTime &picked);
    // True when the row was replaced.
    Q_INVOKABLE bool savePurchaseChanges();

signals:
    // One signal serves both pick lists, so emitting it makes bindings to products and providers
    // read their list again, even if just one changed.
    void itemsChanged();
    void datePickerRequested(const QDateTime &initial, const QDateTime &first, const QDateTime &last);
    void validationFailed();

private:
    bool formValid();

    QString roleId_;
    TextController invoice_;
    DateField date_;
    TextController paid_;
    TextController quantity_;
    TextController cost_;
    TextController price_;
    TextController providerName_;
    TextController providerId_;
    TextController productName_;
    TextController productId_;
    QVariantList productItems_;
    QVariantList providerItems_;
    // Empty until a purchase is known, so "no purchase" is distinct from an id of 0.
    std::optional<qint64> purchaseId_;
    std::optional<Purchase> purchase_;
    QString providerError_;
    QString productError_;
    bool saving_ = false;
};

// The record a route argument holds: T itself, or a list row derived from it.
template<class T, class Item>
std::optional<T> recordArgument(const QVariant &value)
{
    // A key absent from the argument map arrives here as an invalid QVariant and gives no record.
    if (!value.isValid())
        return std::nullopt;
    // The types are compared exactly before reading, because value<T>() on a variant it can't
    // convert returns a default-built T, which would pass for a real record.
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    // A list row is cut down to its base part, dropping what the row type adds. When T and Item
    // are the same type, as for a Client, this test repeats the one above and never matches.
    if (value.metaType() == QMetaType::fromType<Item>())
        return static_cast<T>(value.value<Item>());
    return std::nullopt;
}

} // namespace tolvane
