/*
 * Edits one stored purchase: the route argument fills the fields, the pickers and names are read
 * from the database, and a save writes the whole row back. initEditPurchase must run first, since
 * it sets purchaseId_, without which savePurchaseChanges does nothing. A save passes two gates,
 * the field checks of formValid and then the parsing of each text, before anything is written.
 * saving_ is true from then until a handler reports the result, and a second save is refused
 * meanwhile.
 */
#include "purchases/editpurchasecontroller.h"

#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "database/appdatabase.h"
#include "database/listitems.h"
#include "purchases/purchaserows.h"
#include "purchases/purchasescontroller.h"

#include <QDebug>

namespace tolvane {

EditPurchaseController::EditPurchaseController(const Services &services, QObject *parent)
    : PageController(services, parent)
{
    // Passes the date field's request on to the page: pickPurchaseDate opens the picker through
    // date_, and the answer comes back through setPickedDate.
    connect(&date_, &DateField::pickerRequested, this, &EditPurchaseController::datePickerRequested);
    clearWhenFilled(providerId_, providerError_);
    clearWhenFilled(productId_, productError_);
}

void EditPurchaseController::initEditPurchase()
{
    // Has to come before loadPickers, which takes the product and provider ids from purchase_.
    // Without a purchase the pickers still load, but the fields stay as they were.
    purchase_ = recordArgument<Purchase, PurchaseListItem>(router_.arguments().value(QStringLiteral("purchase")));
    readRoleId(&roleId_);
    loadPickers();
    if (!purchase_) {
        qWarning().noquote() << "Purchase editing opened without a purchase";
        return;
    }
    const Purchase &p = *purchase_;
    paid_.setText(QString::number(p.paid));
    purchaseId_ = p.id;
    invoice_.setText(p.invoice);
    date_.write(p.date);
    quantity_.setText(QString::number(p.qty));
    cost_.setText(plainNumber(p.cost));
    price_.setText(plainNumber(p.price));
    // The id fields hold the plain decimal id, the form that the load handler compares with before
    // it sets a name.
    productId_.setText(QString::number(p.productid));
    providerId_.setText(QString::number(p.providerid));
}

void EditPurchaseController::loadPickers()
{
    struct Loaded
    {
        PurchasePickers pickers;
        QString productName;
        QString providerName;
    };
    // Copies of the ids, so the read function needs nothing of the controller and the handler
    // still knows which ids the names were read for.
    std::optional<qint64> productId;
    std::optional<qint64> providerId;
    if (purchase_) {
        productId = purchase_->productid;
        providerId = purchase_->providerid;
    }
    startLoad<Loaded>(
        [productId, providerId](AppDatabase &db) {
            Loaded loaded{PurchasePickers::read(db), {}, {}};
            // A row whose product or provider is gone shows an empty name.
            try {
                if (productId)
                    loaded.productName = db.productNameById(*productId).value_or(QString());
            } catch (const std::exception &) {
            }
            // A try of its own, so a failed product lookup does not cost the provider name, nor
            // either of them the pickers.
            try {
                if (providerId)
                    loaded.providerName = db.providerNameById(*providerId).value_or(QString());
            } catch (const std::exception &) {
            }
            return loaded;
        },
        [this, productId, providerId](Loaded &loaded) {
            loaded.pickers.warn();
            productItems_ = std::move(loaded.pickers.products);
            providerItems_ = std::move(loaded.pickers.providers);
            // A name read for an id the user has since replaced by a pick is no longer its own.
            if (productId && productId_.text() == QString::number(*productId))
                productName_.setText(loaded.productName);
            // If the name was read for provider 4 and the user has picked 9 meanwhile, "9" differs
            // from "4" and the picked name stays.
            if (providerId && providerId_.text() == QString::number(*providerId))
                providerName_.setText(loaded.providerName);
            // A failed picker sets the status only; the lists and names assigned above are kept.
            setStatus(loaded.pickers.failed() ? St::failure : St::success);
            emit itemsChanged();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading the pickers:" << error.what();
            setStatus(St::failure);
        });
}

QString EditPurchaseController::invoiceError(const QString &text) const
{
    return validateInput(text, 1, 30, QString());
}

QString EditPurchaseController::dateError(const QString &text) const
{
    // With a lower bound of 0 this does not settle whether the text is a date; savePurchaseChanges
    // finds that out by parsing it.
    return validateInput(text, 0, 100, QString());
}

QString EditPurchaseController::numberError(const QString &text) const
{
    return validateInput(text, 0, 10, QString());
}

QString EditPurchaseController::quantityError(const QString &text) const
{
    return wholeNumberError(text, 0, 10);
}

QString EditPurchaseController::amountError(const QString &text) const
{
    return decimalNumberError(text, 0, 10);
}

void EditPurchaseController::pickPurchaseDate()
{
    date_.openPicker();
}

void EditPurchaseController::setPickedDate(const QDateTime &picked)
{
    // An invalid date means a cancelled pick and leaves the field as it was. Only the day is
    // passed on, not the time.
    if (picked.isValid())
        date_.pick(picked.date());
    emit changed();
}

// Sets both picker errors before the chain of checks, because && stops at the first bad field and
// would leave the later ones unmarked. It emits nothing; the caller must emit changed to show the
// errors.
bool EditPurchaseController::formValid()
{
    const QString empty = translated(QStringLiteral("this_field_cannot_be_empty"));
    providerError_ = providerId_.text().isEmpty() ? empty : QString();
    productError_ = productId_.text().isEmpty() ? empty : QString();
    return invoiceError(invoice_.text()).isEmpty() && dateError(date_.text()).isEmpty()
        && quantityError(quantity_.text()).isEmpty() && amountError(cost_.text()).isEmpty()
        && amountError(price_.text()).isEmpty() && providerError_.isEmpty() && productError_.isEmpty();
}

bool EditPurchaseController::savePurchaseChanges()
{
    if (saving_ || !purchaseId_)
        return false;
    if (!formValid()) {
        emit changed();
        emit validationFailed();
        return false;
    }
    const QDateTime date = parseDate(date_.text(), datePattern);
    const auto providerId = parseWhole(providerId_.text());
    const auto productId = parseWhole(productId_.text());
    const auto qty = parseWhole(quantity_.text());
    const auto paid = parseWhole(paid_.text());
    const auto cost = parseDecimal(cost_.text());
    const auto price = parseDecimal(price_.text());
    // Only the first problem is reported, in the order date, ids and paid code, quantity, amounts.
    // paid_ is not covered by formValid, so it is checked only here. With cost "2.5" and price "x"
    // the message ends in "x"; were both unreadable, it would name the cost.
    QString failure;
    if (!date.isValid())
        failure = translated(QStringLiteral("date_error")) + QStringLiteral(": ") + date_.text();
    else if (!providerId || !productId || !paid)
        failure = QStringLiteral("Invalid number");
    else if (!qty)
        failure = QStringLiteral("Invalid number: ") + quantity_.text();
    else if (!cost || !price)
        failure = QStringLiteral("Invalid double: ") + (cost ? price_.text() : cost_.text());
    if (!failure.isEmpty()) {
        showError(failure);
        emit changed();
        return false;
    }
    // The optionals can be dereferenced because an empty one has already led to a return. The row
    // keeps its id, takes the current time as its timestamp and is set active.
    const PurchasesCompanion set{
            .id = *purchaseId_,
            .invoice = invoice_.text(),
            .providerid = *providerId,
            .productid = *productId,
            .roleid = parseWhole(roleId_).value_or(0),
            .qty = *qty,
            .cost = *cost,
            .price = *price,
            .paid = *paid,
            .date = date,
            .timestamp = QDateTime::currentDateTime(),
            .active = true,
        };
    // Raised before the write starts and lowered in both handlers; a path that left it true would
    // block every later save.
    saving_ = true;
    emit changed();
    // The purchases list reloads itself from the announced table.
    startWrite<bool>(
        [set](AppDatabase &db) { return db.updatePurchase(set); },
        [this](bool &) {
            saving_ = false;
            router_.replace(QStringLiteral("/purview"));
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error saving the purchase:" << error.what();
            // After an error the page stays open with its fields untouched, so the user can try
            // again.
            saving_ = false;
            showError(error);
            emit changed();
        });
    // Says that the input was accepted and the write requested; a database error is told by
    // showError, not by this result.
    return true;
}

} // namespace tolvane
