/*
 * Edits a stored sale by writing a new row and deactivating the old one. initEditSale takes the
 * sale from the route's arguments and fills the fields; loadEditSale then reads the pickers and
 * the product, and only after that starts listening to edits. saveEditedSale checks the fields,
 * compares them with sale_, then runs the remaining checks and the write in one database job. Its
 * outcome comes back through answer, which keeps it in lastResult_ and tells the page. Without a
 * sale the pickers still load, but saving is refused.
 */
#include "pos/saleeditcontroller.h"

#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/listitems.h"
#include "database/settings.h"
#include "pos/posmodels.h"
#include "pos/saleincome.h"

#include <QDebug>
#include <QPointer>

namespace tolvane {

namespace {

const QString errorTitle = QStringLiteral("Error");
const QString unexpectedError = QStringLiteral("Unexpected error occurred");
const QString salesRoute = QStringLiteral("/saleview");

// The id is given as text, the form the id fields hold and parseWhole reads back. A record without
// a name is listed with an empty one.
template<class R>
QVariantList pickerItems(const std::vector<R> &records)
{
    QVariantList items;
    items.reserve(qsizetype(records.size()));
    for (const R &r : records)
        items.append(QVariantMap{{QStringLiteral("name"), r.name.value_or(QString())},
                                 {QStringLiteral("value"), QString::number(r.id)}});
    return items;
}

// The list item type is tested first and cut down to its Sale part; a plain Sale is taken by
// conversion. Anything else counts as no sale, which initEditSale logs.
std::optional<Sale> saleArgument(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<SaleListItem>())
        return static_cast<Sale>(value.value<SaleListItem>());
    if (value.canConvert<Sale>())
        return value.value<Sale>();
    return std::nullopt;
}

QString lessThan(int minimum)
{
    return translated("value_cannot_be_less_than") + QLatin1Char(' ') + QString::number(minimum);
}

// A whole number of at least 1.
QString quantityMessage(const QString &text)
{
    if (QString message = validateInput(text, 0, 10, QString()); !message.isEmpty())
        return message;
    // The order picks the message: "0.5" is a number below 1 and gets the minimum text, while
    // "1.5" passes that test and fails as a whole number. When this returns empty, parseWhole has
    // succeeded, and readFields relies on that.
    const std::optional<double> number = parseDecimal(text);
    if (!number)
        return translated("number_error");
    if (*number < 1)
        return lessThan(1);
    if (!parseWhole(text))
        return translated("number_error");
    return {};
}

// A decimal number, 0 or more.
QString priceMessage(const QString &text)
{
    if (QString message = validateInput(text, 0, 10, QString()); !message.isEmpty())
        return message;
    // Zero is allowed, so a sale can be given away; "-1" gets the minimum text with 0. An empty
    // result means that parseDecimal has succeeded.
    const std::optional<double> number = parseDecimal(text);
    if (!number)
        return translated("number_error");
    if (*number < 0)
        return lessThan(0);
    return {};
}

} // namespace

EditSaleController::EditSaleController(const Services &services, QObject *parent)
    : PageController(services, parent)
{
    connect(&dateField_, &DateField::pickerRequested, this, &EditSaleController::datePickerRequested);
}

EditSaleController::~EditSaleController() = default;

void EditSaleController::initEditSale()
{
    const QVariantMap args = router_.arguments();
    sale_ = saleArgument(args.value(QStringLiteral("sale")));
    const QVariant role = args.value(QStringLiteral("roleid"));
    // Set only when the route really brings a role, so that roleIdForRows can tell "none given"
    // from a given value and fall back to the settings.
    if (role.isValid() && !role.isNull())
        routeRoleId_ = role.toString();
    if (sale_) {
        const Sale &s = *sale_;
        invoiceField_.setText(s.invoice);
        dateField_.write(s.date);
        // Kept as the field shows it, after the write, so readFields can tell an untouched date by
        // comparing texts.
        openedDateText_ = dateField_.text();
        quantityField_.setText(QString::number(s.qty));
        priceField_.setText(plainNumber(s.price));
        // The sale's own payment code is kept, and paid_ only says whether it is cash. Until
        // setEditPaid is called, a save writes the code back unchanged.
        paymentType_ = s.paid;
        paid_ = s.paid == PaymentCode::Cash;
        productIdField_.setText(QString::number(s.productid));
        clientIdField_.setText(QString::number(s.clientid));
    } else {
        qWarning().noquote() << "Sale editing opened without a sale";
    }
    // The fields are filled before this call on purpose: the text signals are connected only when
    // the load is done, so filling them does not start a product read.
    loadEditSale();
    emit changed();
}

void EditSaleController::loadEditSale()
{
    // The pickers, and for a sale its product and the names it shows; each read on its own, as
    // one that fails leaves the others.
    struct Loaded
    {
        // An unset list means that its read failed, and an empty one that there are no records.
        // Only a list that was read replaces the items on the page.
        std::optional<QVariantList> products;
        std::optional<QVariantList> clients;
        QString productsError;
        QString clientsError;
        std::optional<Product> product;
        QString productError;
        QString productName;
        QString clientName;
    };
    // The reading step works on this copy and touches no member of the controller.
    std::optional<Sale> sale = sale_;
    startLoad<Loaded>(
        [sale](AppDatabase &db) {
            Loaded loaded;
            try {
                loaded.products = pickerItems(db.activeProducts());
            } catch (const std::exception &error) {
                loaded.productsError = QString::fromUtf8(error.what());
            }
            try {
                loaded.clients = pickerItems(db.activeClients());
            } catch (const std::exception &error) {
                loaded.clientsError = QString::fromUtf8(error.what());
            }
            if (!sale)
                return loaded;
            try {
                loaded.product = db.findProductById(sale->productid);
            } catch (const std::exception &error) {
                loaded.productError = QString::fromUtf8(error.what());
            }
            // A name that is gone shows empty.
            try {
                loaded.productName = db.productNameById(sale->productid).value_or(QString());
            } catch (const std::exception &) {
            }
            try {
                loaded.clientName = db.clientNameById(sale->clientid).value_or(QString());
            } catch (const std::exception &) {
            }
            return loaded;
        },
        [this](Loaded &loaded) {
            if (loaded.products)
                productItems_ = std::move(*loaded.products);
            else
                qWarning().noquote() << "Error loading products:" << loaded.productsError;
            if (loaded.clients)
                clientItems_ = std::move(*loaded.clients);
            else
                qWarning().noquote() << "Error loading clients:" << loaded.clientsError;
            emit itemsChanged();
            if (sale_) {
                if (!loaded.productError.isEmpty())
                    qWarning().noquote() << "Error reading the sale's product:" << loaded.productError;
                product_ = std::move(loaded.product);
                if (product_) {
                    productImage_ = product_->image;
                    // Compared with the price of the stored sale, not with the text in the price
                    // field.
                    priceDiffers_ = sale_->price != product_->price;
                } else {
                    qWarning().noquote() << "The sale's product is gone:" << sale_->productid;
                }
                productNameField_.setText(loaded.productName);
                clientNameField_.setText(loaded.clientName);
                // From here on a picked product or a typed price updates the warning.
                connect(&productIdField_, &TextController::textChanged, this, &EditSaleController::onEditProductChanged);
                connect(&priceField_, &TextController::textChanged, this, &EditSaleController::onEditProductChanged);
            }
            // Single reads that failed were logged above and still count as a success here. The
            // failure branch is for an error that escapes the reading step as a whole.
            setStatus(St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading the sale:" << error.what();
            setStatus(St::failure);
            emit changed();
        });
}

// Runs for a new product id and for each change of the price text. If the id is the held
// product's, the price is compared at once; otherwise the product is read first.
void EditSaleController::onEditProductChanged()
{
    const std::optional<qint64> id = parseWhole(productIdField_.text());
    if (!id)
        return;
    // The latest pick answers; one read for an earlier pick is dropped when it comes back.
    const quint64 pick = ++productPick_;
    // A typed price is compared with the product held.
    if (product_ && product_->id == *id) {
        // Passed by value, so the function works on a copy while it assigns product_ again.
        takePickedProduct(product_);
        return;
    }
    QPointer<EditSaleController> self(this);
    // Picking product 5 and then 7 makes the counter 1 and then 2; the answer for 5 still carries
    // 1 and is ignored, even if it comes last. `self` is tested first, as the counter belongs to
    // the controller.
    const auto current = [self, pick] { return self && self->productPick_ == pick; };
    db_.request<std::optional<Product>>(
        [id = *id](AppDatabase &db) { return db.findProductById(id); },
        [self, current](std::optional<Product> &product) {
            if (current())
                self->takePickedProduct(std::move(product));
        },
        [current](const std::exception &error) {
            if (current())
                qWarning().noquote() << "Error reading the product:" << error.what();
        });
}

// A product that was not found clears the held one and shows "noimage", but leaves priceDiffers_
// alone, since there is no price to compare with.
void EditSaleController::takePickedProduct(std::optional<Product> product)
{
    product_ = std::move(product);
    productImage_ = product_ ? product_->image : QStringLiteral("noimage");
    // An unreadable price leaves the warning as it was.
    if (const std::optional<double> price = parseDecimal(priceField_.text()); price && product_)
        priceDiffers_ = *price != product_->price;
    emit changed();
}

QString EditSaleController::productPriceText() const
{
    return product_ ? plainNumber(product_->price) : QString();
}

QUrl EditSaleController::productImageUrl() const
{
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function that takes the image.
    return tolvane::productImageUrl(productImage_);
}

void EditSaleController::pickEditSaleDate()
{
    dateField_.openPicker();
}

void EditSaleController::setPickedDate(const QString &isoDate)
{
    dateField_.pick(isoDate);
    emit changed();
}

// Both members change together: paid_ for the switch on the page, paymentType_ for the row that is
// written.
void EditSaleController::setEditPaid(bool value)
{
    paid_ = value;
    paymentType_ = cashOrPending(value);
    emit changed();
}

// Needs sale_ to be set, as an untouched date is taken from it. Every error member is filled
// before the result is decided, so the page can mark all wrong fields at once, and a corrected
// field loses its old message.
std::optional<EditSaleController::EditedValues> EditSaleController::readFields()
{
    const QString empty = translated("this_field_cannot_be_empty");
    invoiceError_ = validateInput(invoiceField_.text(), 1, 30, QString());
    dateError_ = validateInput(dateField_.text(), 0, 100, QString());
    if (dateError_.isEmpty() && !parseDate(dateField_.text(), datePattern).isValid())
        dateError_ = translated("date_error");
    quantityError_ = quantityMessage(quantityField_.text());
    priceError_ = priceMessage(priceField_.text());
    const std::optional<qint64> clientId = parseWhole(clientIdField_.text());
    const std::optional<qint64> productId = parseWhole(productIdField_.text());
    clientError_ = clientId ? QString() : empty;
    productError_ = productId ? QString() : empty;
    if (!(invoiceError_.isEmpty() && dateError_.isEmpty() && quantityError_.isEmpty() && priceError_.isEmpty()
          && clientError_.isEmpty() && productError_.isEmpty()))
        return std::nullopt;

    // From here on the parsed values are dereferenced without a test, because the empty error
    // texts above prove that each one parsed. A check loosened there would break this.
    EditedValues v;
    v.invoice = invoiceField_.text();
    // Untouched, the date keeps the sale's time of day; a new day starts at midnight.
    v.date = dateField_.text() == openedDateText_ ? sale_->date : parseDate(dateField_.text(), DateField::pattern);
    v.clientId = *clientId;
    v.productId = *productId;
    v.qty = *parseWhole(quantityField_.text());
    v.price = *parseDecimal(priceField_.text());
    return v;
}

// A role from the route wins even when it is not a number; the settings are not tried then, and
// the save fails. With neither, the role is 0.
std::optional<qint64> EditSaleController::roleIdForRows()
{
    const QString text = routeRoleId_ ? *routeRoleId_ : settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    return parseWhole(text);
}

EditSaleController::SaveResult EditSaleController::saveEditedSale()
{
    // Returns without going through answer, so a second press during a write does not overwrite
    // the Saving state in lastResult_.
    if (writing() || !sale_)
        return SaveResult::Refused;
    const std::optional<EditedValues> edited = readFields();
    if (!edited) {
        emit validationFailed();
        return answer(SaveResult::Refused);
    }
    const Sale old = *sale_;
    // Nothing is written when every value is the same, so the sale keeps its row and its
    // timestamp.
    if (edited->invoice == old.invoice && edited->date == old.date && edited->clientId == old.clientid
        && edited->productId == old.productid && edited->qty == old.qty && edited->price == old.price
        && paymentType_ == old.paid)
        return answer(SaveResult::Unchanged);
    const std::optional<qint64> roleId = roleIdForRows();
    if (!roleId) {
        qWarning().noquote() << "Error saving sale: the role id is not a number:" << routeRoleId_.value_or(QString());
        showKey(errorTitle, unexpectedError);
        return answer(SaveResult::Failed);
    }

    const qint64 paid = paymentType_;
    // A missing setting and one that is not a number both give 2.
    const qint64 user = parseWhole(settings_.valueOr(keys::status, QStringLiteral("2"))).value_or(2);
    const QDateTime stamp = now();
    // Read as the point of sale's cart reads it.
    const bool anyStock = settings_.valueOr(keys::isAllowNegative, QStringLiteral("true")) == QLatin1String("true");
    // For the same product only the difference counts: from 3 to 5 needs 2 more, from 5 to 3 gives
    // -2, which skips the stock check. Another product needs the full quantity. With negative
    // stock allowed, `needed` is 0 and the check is skipped as well.
    const qint64 more = edited->productId == old.productid ? edited->qty - old.qty : edited->qty;
    const qint64 needed = anyStock ? 0 : more;

    // Refusals found in the database come back as values, so the page can mark the right field;
    // exceptions are left for real failures.
    enum class Checked { saved, clientGone, productGone, noStock };
    // Set before the write starts, so that the write's own answer is the later one.
    lastResult_ = SaveResult::Saving;
    startWrite<Checked>(
        [old, v = *edited, paid, user, roleId = *roleId, stamp, needed](AppDatabase &db) {
            // A picked id whose row is gone cannot be sold to or sold.
            if (v.clientId != old.clientid && !db.selectOneOrNone<Client>({{QStringLiteral("id"), v.clientId}}))
                return Checked::clientGone;
            // Only a changed id is looked up. A sale whose client or product has since gone can
            // still have its other values edited.
            if (v.productId != old.productid && !db.findProductById(v.productId))
                return Checked::productGone;
            // With 4 in stock, 4 more leaves 0 and passes, and 5 more leaves -1 and is refused.
            if (needed > 0 && db.productStock(v.productId).stock - needed < 0)
                return Checked::noStock;
            SalesCompanion row;
            row.invoice = v.invoice;
            row.clientid = v.clientId;
            row.productid = v.productId;
            row.roleid = roleId;
            row.qty = v.qty;
            row.price = v.price;
            row.paid = paid;
            row.user = user;
            row.date = v.date;
            row.timestamp = stamp;
            row.active = true;
            // All or nothing: if a later step fails, the sale must not be left active twice, nor
            // the incomes out of step with the rows. The incomes are rebuilt after the old row is
            // deactivated, so the rebuild sees the edited state.
            db.transaction([&] {
                db.insertSale(row);
                db.deactivateSale(old.id);
                // The invoice it left keeps an income for what is still paid in cash on it.
                if (v.invoice != old.invoice)
                    rebuildInvoiceIncome(db, old.invoice, roleId, stamp);
                // Runs for every save, also when the invoice is unchanged, as quantity, price or
                // payment may differ. The sale's date is passed here and not for the invoice it
                // left.
                rebuildInvoiceIncome(db, v.invoice, roleId, stamp, v.date);
            });
            return Checked::saved;
        },
        [this](Checked &checked) {
            const QString empty = translated("this_field_cannot_be_empty");
            switch (checked) {
            case Checked::clientGone:
                // A picked row that is gone is shown like a field left empty, so the user has to
                // pick again.
                clientError_ = empty;
                emit validationFailed();
                answer(SaveResult::Refused);
                return;
            case Checked::productGone:
                productError_ = empty;
                emit validationFailed();
                answer(SaveResult::Refused);
                return;
            case Checked::noStock:
                showKey(errorTitle, QStringLiteral("No more stock available"));
                answer(SaveResult::Refused);
                return;
            case Checked::saved:
                break;
            }
            // answer emits a signal, and a listener may destroy this controller, so it is looked
            // at again before the page changes.
            QPointer<EditSaleController> self(this);
            answer(SaveResult::Saved);
            if (self)
                showTableAgain();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error saving sale:" << error.what();
            showKey(errorTitle, unexpectedError);
            answer(SaveResult::Failed);
        });
    // Lets the page show the Saving state; the final result comes with the next call of answer.
    emit changed();
    return SaveResult::Saving;
}

// Returns its argument, so saveEditedSale can record a result, tell the page and return in one
// statement.
EditSaleController::SaveResult EditSaleController::answer(SaveResult result)
{
    lastResult_ = result;
    emit changed();
    return result;
}

void EditSaleController::showTableAgain()
{
    // Opened from the sales table: back to that one table, which reloaded with its search when
    // the save changed its rows. Opened alone: the table's page, which loads itself.
    const QStringList stack = router_.routeNames();
    // The last entry is this page, so the one before it is where the user came from. With three
    // routes and the sales table at index 1, it goes back; with this page alone, the size test
    // keeps the index from going below 0.
    if (stack.size() >= 2 && stack.at(stack.size() - 2) == salesRoute)
        router_.back();
    else
        router_.replace(salesRoute);
}

} // namespace tolvane
