/*
 * Runs the forms that add and edit a product. A shared base parses the number fields, loads the
 * category choices, copies a picked picture and handles the end of a save; the add and edit
 * classes fill the fields and build the row to write. The texts of the fields are the working
 * state: opening a product writes its values into them, and saving parses them again. Loads and
 * writes finish later through callbacks, so a save that returns true has only been started.
 */
#include "catalogue/productformcontrollers.h"

#include "app/controls/searchpickermodel.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "catalogue/imagefiles.h"
#include "catalogue/productscontroller.h"
#include "database/appdatabase.h"
#include "platform/filedialogs.h"

#include <QDateTime>
#include <QDebug>
#include <QUrl>

namespace tolvane {

namespace {

const QString wholeNumberMessage = QStringLiteral("Enter a whole number");
const QString decimalMessage = QStringLiteral("Enter a number, with a point for decimals");
const QString categoryMessage = QStringLiteral("Choose a category");

} // namespace

ProductFormController::ProductFormController(const Services &services, QObject *parent)
    : PageController(services, parent), dialogs_(services.need<FileDialogs>())
{
}

// All fields are parsed before any is judged, so one attempt marks every wrong field, and a field
// now right loses its earlier message. Nothing is returned unless all five values are valid.
std::optional<ProductFormController::Numbers> ProductFormController::parseNumbers()
{
    Numbers n;
    const auto quantity = parseWhole(quantity_.text());
    const auto cost = parseDecimal(cost_.text());
    const auto price = parseDecimal(price_.text());
    const auto category = parseWhole(categoryValue_.text());
    const auto role = parseWhole(roleId_);
    quantityError_ = quantity ? QString() : wholeNumberMessage;
    costError_ = cost ? QString() : decimalMessage;
    priceError_ = price ? QString() : decimalMessage;
    categoryError_ = category ? QString() : categoryMessage;
    emit changed();
    // The role id is no field of the form, so it has no error text beside it and is reported as a
    // message instead.
    if (!role)
        showKey(QStringLiteral("Error"), QStringLiteral("The role id of this device is not a whole number"));
    if (!quantity || !cost || !price || !category || !role)
        return std::nullopt;
    n.initQty = *quantity;
    n.cost = *cost;
    n.price = *price;
    n.categoryid = *category;
    n.roleid = *role;
    return n;
}

namespace {

// What the form's load read; an error stays with its part, the other part still shows.
struct FormChoices
{
    QVariantList items;
    QString itemsError;
    QString categoryName;
    QString nameError;
};

} // namespace

// Reads the active categories and, when an id is given, that category's name. Each read catches
// its own error, so one can fail while the other still shows.
void ProductFormController::loadChoices(bool replace, std::optional<qint64> categoryId)
{
    startLoad<FormChoices>(
        [categoryId](AppDatabase &db) {
            FormChoices out;
            try {
                for (const Category &c : db.activeCategories())
                    out.items.append(SearchPickerItem::of(c.name, QString::number(c.id)).toVariantMap());
            } catch (const std::exception &error) {
                // Drops the items gathered before the error, so the choices are never half a list.
                out.items.clear();
                out.itemsError = QString::fromUtf8(error.what());
            }
            if (categoryId) {
                try {
                    out.categoryName = db.categoryNameById(*categoryId);
                } catch (const std::exception &error) {
                    out.nameError = QString::fromUtf8(error.what());
                }
            }
            return out;
        },
        [this, replace, categoryId](FormChoices &read) {
            // With replace the earlier choices go even if the new read failed; without it the
            // items read are added to those present.
            if (replace)
                categoryItems_.clear();
            if (read.itemsError.isEmpty())
                categoryItems_.append(read.items);
            else
                qWarning().noquote() << "Error loading categories:" << read.itemsError;
            // Without an id the name field is left alone, so reloading the choices does not
            // disturb the category already chosen.
            if (categoryId) {
                if (read.nameError.isEmpty()) {
                    categoryName_.setText(read.categoryName);
                } else {
                    qWarning().noquote() << "Error reading the category:" << read.nameError;
                    categoryName_.setText(QStringLiteral("Unknown Category"));
                }
            }
            // nameError stays empty when no id was given, so the choices alone then decide the
            // status.
            setStatus(read.itemsError.isEmpty() && read.nameError.isEmpty() ? St::success : St::failure);
            emit categoryItemsChanged();
            emit changed();
        },
        [this](const std::exception &error) {
            // Reached when the load fails outside the two reads that catch their own errors; the
            // present choices stay.
            qWarning().noquote() << "Error loading categories:" << error.what();
            setStatus(St::failure);
            emit categoryItemsChanged();
        });
}

void ProductFormController::pickImage(const QString &folder, std::function<void(const QString &)> done)
{
    // The dialog answers later, when the form may be gone; the QPointer is then null and the
    // answer is dropped. A cancelled dialog gives no path and changes nothing.
    QPointer<ProductFormController> self(this);
    dialogs_.pickFileToOpen(translated(QStringLiteral("image")), images::pickerExtensions(),
                            [self, folder, done](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        const auto copy = images::copyInto(*path, folder);
        if (!copy) {
            self->showKey(QStringLiteral("Error"), QStringLiteral("The picture could not be copied"));
            return;
        }
        // The preview shows the file the user picked, while done receives the path of the copy,
        // which is what gets saved. done runs before the signal, so whoever listens finds the new
        // path in place.
        self->pickedImage_ = QUrl::fromLocalFile(*path).toString();
        done(*copy);
        emit self->changed();
    });
}

void ProductFormController::saveFailed(const std::exception &error)
{
    qWarning().noquote() << "Error saving product:" << error.what();
    showKey(QStringLiteral("Error"), QStringLiteral("The product could not be saved: ") + QString::fromUtf8(error.what()));
}

// Common end of both saves, called only after the write succeeded; a failed write goes to
// saveFailed, which leaves the fields and the page as they are.
void ProductFormController::afterSave()
{
    pickedImage_.clear();
    // The list, open below or opened next, reloads itself from the announced table.
    router_.replace(QStringLiteral("/itemviewtable"));
    emit changed();
    emit saved();
}

// --- add ---------------------------------------------------------------------------------------

AddProductController::AddProductController(const Services &services, QObject *parent)
    : ProductFormController(services, parent)
{
}

void AddProductController::onInit()
{
    // A category added meanwhile (the quick dialog) joins the choices.
    reloadOn({QStringLiteral("categories")}, [this] { loadCategoryItems(); });
    // The first load is asked for directly, since the reload above answers only to later changes
    // of the table.
    loadCategoryItems();
    barcode_.setText(QString());
    // The role id is filled in through the pointer and checked only at save time, in parseNumbers.
    readRoleId(&roleId_);
}

void AddProductController::loadCategoryItems()
{
    // This runs again whenever the categories change, so the list is replaced; appending would
    // repeat every category.
    loadChoices(true, std::nullopt);
}

void AddProductController::pickNewProductImage()
{
    QPointer<AddProductController> self(this);
    pickImage(images::productImagesFolder(), [self](const QString &copy) {
        if (self)
            self->imagePath_ = copy;
    });
}

// False means a field was wrong or the write did not start. The row is gathered in a companion
// that the write captures by value, so typing on in the form cannot change what is stored.
bool AddProductController::saveNewProduct()
{
    const auto numbers = parseNumbers();
    if (!numbers)
        return false;
    const QString image = imagePath_.isEmpty() ? images::placeholder : imagePath_;
    // An empty barcode takes the name as typed, before it is put in capitals: "Tea" without a
    // barcode is stored with barcode "Tea" and name "TEA".
    const QString barcode = barcode_.text().isEmpty() ? name_.text() : barcode_.text();
    ProductsCompanion set;
    set.barcode = barcode;
    set.name = name_.text().toUpper();
    set.description = description_.text();
    set.image = image;
    set.initQty = numbers->initQty;
    set.cost = numbers->cost;
    set.price = numbers->price;
    set.categoryid = numbers->categoryid;
    set.roleid = numbers->roleid;
    set.timestamp = QDateTime::currentDateTime();
    set.active = true;
    return startWrite<qint64>(
        [set](AppDatabase &db) { return db.insertProduct(set); },
        [this](qint64 &) {
            emit changed();
            name_.clear();
            afterSave();
        },
        [this](const std::exception &error) { saveFailed(error); });
}

void AddProductController::openProductImportGuide()
{
    router_.clearAndOpen(QStringLiteral("/importdoc"));
}

// --- edit --------------------------------------------------------------------------------------

EditProductController::EditProductController(const Services &services, QObject *parent)
    : ProductFormController(services, parent)
{
}

void EditProductController::onInit()
{
    const QVariant argument = router_.arguments().value(QStringLiteral("product"));
    // With no usable product product_ stays empty, and saveProductChanges then refuses to save.
    if (argument.canConvert<Product>())
        initWith(argument.value<Product>());
    else
        qWarning() << "The product form opened without a product";
}

void EditProductController::initWith(const Product &product)
{
    // Kept for its id, which the save needs to find the row; the editable values live in the
    // fields from here on.
    product_ = product;
    // The choices and the category's name, read together.
    loadChoices(false, product.categoryid);
    barcode_.setText(product.barcode.value_or(QString()));
    name_.setText(product.name.value_or(QString()));
    description_.setText(product.description);
    quantity_.setText(QString::number(product.initQty));
    price_.setText(plainNumber(product.price));
    cost_.setText(plainNumber(product.cost));
    // The field holds the category's id as text, which parseNumbers reads back; the name shown
    // comes separately with the load.
    categoryValue_.setText(QString::number(product.categoryid));
    imagePath_ = product.image;
    pickedImage_ = images::displaySource(product.image);
    readRoleId(&roleId_);
    emit changed();
}

void EditProductController::loadEditCategoryItems()
{
    loadChoices(false, std::nullopt);
}

void EditProductController::pickEditedProductImage()
{
    QPointer<EditProductController> self(this);
    // The copy is remembered apart from imagePath_, so the product's present picture stays known
    // until the save picks between them.
    pickImage(images::supportFolder(), [self](const QString &copy) {
        if (self)
            self->newImagePath_ = copy;
    });
}

bool EditProductController::saveProductChanges()
{
    if (!product_)
        return false;
    const auto numbers = parseNumbers();
    if (!numbers)
        return false;
    const QString stored = imagePath_.isEmpty() ? images::placeholder : imagePath_;
    ProductsCompanion set;
    // The id comes from the product that was opened, not from a field, so the save goes to that
    // same row.
    set.id = product_->id;
    // Stored as typed, even when empty: the name does not stand in for it here as it does for a
    // new product.
    set.barcode = barcode_.text();
    set.name = name_.text().toUpper();
    set.description = description_.text();
    // A newly picked picture wins, then the product's present one, then the placeholder when it
    // had none.
    set.image = newImagePath_.value_or(stored);
    set.initQty = numbers->initQty;
    set.cost = numbers->cost;
    set.price = numbers->price;
    set.categoryid = numbers->categoryid;
    set.roleid = numbers->roleid;
    set.timestamp = QDateTime::currentDateTime();
    set.active = true;
    return startWrite<bool>(
        [set](AppDatabase &db) { return db.updateProduct(set); }, [this](bool &) { afterSave(); },
        [this](const std::exception &error) { saveFailed(error); });
}

} // namespace tolvane
