#include "purchases/addpurchasecontroller.h"

#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "purchases/purchasescontroller.h"
#include "purchases/purchaserows.h"

#include <QDebug>

namespace tolvane {

// --- lines -----------------------------------------------------------------------------------

void PurchaseLinesModel::append()
{
    const int row = count();
    beginInsertRows({}, row, row);
    lines_.push_back(std::make_unique<Line>());
    endInsertRows();
    // The product's message goes once a product is there, however it came.
    Line *added = lines_.back().get();
    connect(added->productId.get(), &TextController::textChanged, this, [this, added] {
        if (added->productError.isEmpty() || added->productId->text().isEmpty())
            return;
        added->productError.clear();
        for (int i = 0; i < count(); ++i) {
            if (lines_[size_t(i)].get() == added)
                emit dataChanged(index(i), index(i), {ProductErrorRole});
        }
    });
    emit countChanged();
}

std::optional<double> PurchaseLinesModel::totalOf(const Line &line)
{
    const auto number = [](const QString &text) -> std::optional<double> {
        return text.isEmpty() ? std::optional<double>(0.0) : parseDecimal(text);
    };
    const auto quantity = number(line.quantity->text());
    const auto cost = number(line.cost->text());
    if (!quantity || !cost)
        return std::nullopt;
    return *quantity * *cost;
}

double PurchaseLinesModel::shownTotal(const Line &line)
{
    return totalOf(line).value_or(line.keptTotal);
}

bool PurchaseLinesModel::removeAt(int i)
{
    if (i < 0 || i >= count())
        return false;
    beginRemoveRows({}, i, i);
    // The texts may still be bound by the row being torn down.
    std::unique_ptr<Line> gone = std::move(lines_[size_t(i)]);
    lines_.erase(lines_.begin() + i);
    endRemoveRows();
    disconnect(gone->productId.get(), nullptr, this, nullptr);   // it looks its line up
    for (auto *text : {gone->productId.release(), gone->quantity.release(), gone->price.release(),
                       gone->cost.release(), gone->margin.release(), gone->productName.release()})
        text->deleteLater();
    emit countChanged();
    return true;
}

PurchaseLinesModel::Line *PurchaseLinesModel::line(int i)
{
    return i >= 0 && i < count() ? lines_[size_t(i)].get() : nullptr;
}

void PurchaseLinesModel::refresh()
{
    for (const auto &l : lines_)
        l->keptTotal = shownTotal(*l);
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {TotalTextRole, ProductErrorRole});
}

int PurchaseLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PurchaseLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Line &l = *lines_[size_t(index.row())];
    switch (role) {
    case ProductIdRole: return QVariant::fromValue(l.productId.get());
    case QuantityRole: return QVariant::fromValue(l.quantity.get());
    case PriceRole: return QVariant::fromValue(l.price.get());
    case CostRole: return QVariant::fromValue(l.cost.get());
    case MarginRole: return QVariant::fromValue(l.margin.get());
    case ProductNameRole: return QVariant::fromValue(l.productName.get());
    case TotalTextRole: return fixed2(shownTotal(l));
    case ProductErrorRole: return l.productError;
    }
    return {};
}

QHash<int, QByteArray> PurchaseLinesModel::roleNames() const
{
    return {
        {ProductIdRole, "productIdField"},
        {QuantityRole, "quantityField"},
        {PriceRole, "priceField"},
        {CostRole, "costField"},
        {MarginRole, "marginField"},
        {ProductNameRole, "productNameField"},
        {TotalTextRole, "totalText"},
        {ProductErrorRole, "productError"},
    };
}

// --- controller ------------------------------------------------------------------------------

AddPurchaseController::AddPurchaseController(const Services &services, QObject *parent)
    : PageController(services, parent)
{
    connect(&date_, &DateField::pickerRequested, this, &AddPurchaseController::datePickerRequested);
    clearWhenFilled(providerId_, providerError_);
}

void AddPurchaseController::initAddPurchase()
{
    loadPickers();
    addLine();
    paidCode_.setText(QString::number(codeOf(PaymentCode::Cash)));
    readRoleId(&roleId_);
    updatePricesText_ = settings_.valueOr(keys::updatePrices, QStringLiteral("true"));
    updatePrices_ = updatePricesText_ == QLatin1String("true");
    refresh();
}

void AddPurchaseController::loadPickers()
{
    startLoad<PurchasePickers>(
        [](AppDatabase &db) { return PurchasePickers::read(db); },
        [this](PurchasePickers &pickers) {
            pickers.warn();
            productItems_ = std::move(pickers.products);
            providerItems_ = std::move(pickers.providers);
            setStatus(pickers.failed() ? St::failure : St::success);
            emit itemsChanged();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading the pickers:" << error.what();
            setStatus(St::failure);
        });
}

void AddPurchaseController::refresh()
{
    lines_.refresh();
    emit changed();
}

void AddPurchaseController::addLine()
{
    lines_.append();
    refresh();
}

void AddPurchaseController::removeLine(int i)
{
    if (lines_.removeAt(i))
        refresh();
}

void AddPurchaseController::onCostChanged(int i, const QString &text)
{
    auto *l = lines_.line(i);
    if (!l)
        return;
    l->cost->setText(text);
    if (const auto cost = parseDecimal(text)) {
        const double margin = lenientNumber(l->margin->text());
        l->price->setText(priceFromMargin(*cost, margin));
        l->margin->setText(marginFromPrice(*cost, lenientNumber(l->price->text())));
    }
    refresh();
}

void AddPurchaseController::onMarginChanged(int i, const QString &text)
{
    auto *l = lines_.line(i);
    if (!l)
        return;
    l->margin->setText(text);
    if (const auto margin = parseDecimal(text))
        l->price->setText(priceFromMargin(lenientNumber(l->cost->text()), *margin));
    refresh();
}

void AddPurchaseController::onPriceChanged(int i, const QString &text)
{
    auto *l = lines_.line(i);
    if (!l)
        return;
    l->price->setText(text);
    if (const auto price = parseDecimal(text))
        l->margin->setText(marginFromPrice(lenientNumber(l->cost->text()), *price));
}

void AddPurchaseController::onQuantityChanged(int i, const QString &text)
{
    auto *l = lines_.line(i);
    if (!l)
        return;
    l->quantity->setText(text);
    refresh();
}

void AddPurchaseController::onProductPicked(int i, const QString &productId)
{
    auto *l = lines_.line(i);
    if (!l)
        return;
    l->productError.clear();
    refresh();
    const auto id = parseWhole(productId);
    if (!id)
        return;
    // The product's cost and price fill the line once read, if the line still names it.
    QPointer<AddPurchaseController> self(this);
    db_.request<std::optional<Product>>(
        [id = *id](AppDatabase &db) { return db.findProductById(id); },
        [self, i, productId](std::optional<Product> &product) {
            if (!self || !product)
                return;
            auto *l = self->lines_.line(i);
            if (!l || l->productId->text() != productId)
                return;
            l->cost->setText(fixed2(product->cost));
            l->price->setText(fixed2(product->price));
            l->margin->setText(marginFromPrice(lenientNumber(l->cost->text()), lenientNumber(l->price->text())));
            self->refresh();
        },
        [](const std::exception &error) { qWarning().noquote() << "Error reading the picked product:" << error.what(); });
}

double AddPurchaseController::lineTotal(int i) const
{
    const auto &all = lines_.lines();
    if (i < 0 || i >= int(all.size()))
        return 0;
    return PurchaseLinesModel::shownTotal(*all[size_t(i)]);
}

double AddPurchaseController::purchaseTotal() const
{
    double total = 0;
    for (int i = 0; i < lines_.count(); ++i)
        total += lineTotal(i);
    return total;
}

QString AddPurchaseController::totalText() const
{
    return QStringLiteral("Total: ") + fixed2(purchaseTotal());
}

void AddPurchaseController::setPaid(bool paid)
{
    paid_ = paid;
    paidCode_.setText(QString::number(cashOrPending(paid)));
    refresh();
}

void AddPurchaseController::pickPurchaseDate()
{
    date_.openPicker();
}

void AddPurchaseController::setPickedDate(const QDateTime &picked)
{
    if (picked.isValid())
        date_.pick(picked.date());
    refresh();
}

QString AddPurchaseController::dateError(const QString &text) const
{
    return validateInput(text, 0, 30, QString());
}

QString AddPurchaseController::invoiceError(const QString &text) const
{
    return validateInput(text, 1, 30, QString());
}

QString AddPurchaseController::quantityError(const QString &text) const
{
    return wholeNumberError(text, 1, 30);
}

QString AddPurchaseController::amountError(const QString &text) const
{
    return decimalNumberError(text, 1, 30);
}

bool AddPurchaseController::formValid()
{
    bool valid = dateError(date_.text()).isEmpty() && invoiceError(invoice_.text()).isEmpty();
    providerError_ = providerId_.text().isEmpty() ? translated(QStringLiteral("this_field_cannot_be_empty"))
                                                  : QString();
    valid = valid && providerError_.isEmpty();
    for (const auto &l : lines_.lines()) {
        l->productError = l->productId->text().isEmpty()
            ? translated(QStringLiteral("this_field_cannot_be_empty")) : QString();
        valid = valid && l->productError.isEmpty();
        valid = valid && quantityError(l->quantity->text()).isEmpty() && amountError(l->cost->text()).isEmpty()
            && amountError(l->margin->text()).isEmpty() && amountError(l->price->text()).isEmpty();
    }
    return valid;
}

bool AddPurchaseController::savePurchase()
{
    // A second press while the first save runs.
    if (saving_)
        return false;
    if (!formValid()) {
        refresh();
        emit validationFailed();
        return false;
    }
    saving_ = true;
    refresh();

    // Everything is read and checked before the first write, so a refused save writes nothing.
    const QDateTime date = parseDate(date_.text(), datePattern);
    const auto providerId = parseWhole(providerId_.text());
    const auto paidCode = parseWhole(paidCode_.text());
    const qint64 roleId = parseWhole(roleId_).value_or(0);
    QString failure;
    if (!date.isValid())
        failure = translated(QStringLiteral("date_error")) + QStringLiteral(": ") + date_.text();
    else if (!providerId || !paidCode)
        failure = QStringLiteral("Invalid number");

    struct Update
    {
        qint64 id;
        double cost;
        double price;
    };
    std::vector<PurchasesCompanion> rows;
    std::vector<Update> updates;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; failure.isEmpty() && i < lines_.count(); ++i) {
        const auto *l = lines_.lines()[size_t(i)].get();
        const auto productId = parseWhole(l->productId->text());
        const auto qty = parseWhole(l->quantity->text());
        const auto cost = parseDecimal(l->cost->text());
        const auto price = parseDecimal(l->price->text());
        if (!productId || !qty) {
            failure = QStringLiteral("Invalid number: ") + (productId ? l->quantity->text() : l->productId->text());
            break;
        }
        if (!cost || !price) {
            failure = QStringLiteral("Invalid double: ") + (cost ? l->price->text() : l->cost->text());
            break;
        }
        rows.push_back(PurchasesCompanion{
            .invoice = invoice_.text(),
            .providerid = *providerId,
            .productid = *productId,
            .roleid = roleId,
            .qty = *qty,
            .cost = *cost,
            .price = *price,
            .paid = *paidCode,
            .date = date,
            .timestamp = now,
            .active = true,
        });
        if (updatePrices_)
            updates.push_back({*productId, *cost, *price});
    }
    if (!failure.isEmpty()) {
        saving_ = false;
        showError(failure);
        refresh();
        return false;
    }

    // The purchases list, open below or opened next, reloads itself from the announced table.
    startWrite<bool>(
        [updates = std::move(updates), rows = std::move(rows)](AppDatabase &db) {
            db.transaction([&] {
                for (const Update &u : updates)
                    db.updateProductCostAndPrice(u.id, u.cost, u.price);
                db.insertAll(rows);
            });
            return true;
        },
        [this](bool &) {
            invoice_.clear();
            providerId_.clear();
            providerName_.clear();
            date_.clear();
            paidCode_.clear();
            for (const auto &l : lines_.lines()) {
                for (TextController *text : {l->productId.get(), l->quantity.get(), l->price.get(), l->cost.get(),
                                             l->productName.get()})
                    text->clear();
            }
            saving_ = false;
            router_.replace(QStringLiteral("/purview"));
            refresh();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error saving the purchase:" << error.what();
            saving_ = false;
            showError(error);
            refresh();
        });
    return true;
}

} // namespace tolvane
