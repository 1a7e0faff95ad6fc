#pragma once

#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "database/records.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvane {

class FileDialogs;

// The fields and rules both product forms share.
class ProductFormController : public tolvane::PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tolvane::TextController *nameField READ nameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *barcodeField READ barcodeField CONSTANT)
    Q_PROPERTY(tolvane::TextController *descriptionField READ descriptionField CONSTANT)
    Q_PROPERTY(tolvane::TextController *quantityField READ quantityField CONSTANT)
    Q_PROPERTY(tolvane::TextController *priceField READ priceField CONSTANT)
    Q_PROPERTY(tolvane::TextController *costField READ costField CONSTANT)
    Q_PROPERTY(tolvane::TextController *categoryValueField READ categoryValueField CONSTANT)
    Q_PROPERTY(tolvane::TextController *categoryNameField READ categoryNameField CONSTANT)
    Q_PROPERTY(QVariantList categoryItems READ categoryItems NOTIFY categoryItemsChanged)
    // The preview: a URL the page shows, empty when there is none.
    Q_PROPERTY(QString pickedImage READ pickedImage NOTIFY changed)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY changed)
    Q_PROPERTY(QString costError READ costError NOTIFY changed)
    Q_PROPERTY(QString priceError READ priceError NOTIFY changed)
    Q_PROPERTY(QString categoryError READ categoryError NOTIFY changed)

public:
    ProductFormController(const Services &services, QObject *parent);

    TextController *nameField() { return &name_; }
    TextController *barcodeField() { return &barcode_; }
    TextController *descriptionField() { return &description_; }
    TextController *quantityField() { return &quantity_; }
    TextController *priceField() { return &price_; }
    TextController *costField() { return &cost_; }
    TextController *categoryValueField() { return &categoryValue_; }
    TextController *categoryNameField() { return &categoryName_; }
    QVariantList categoryItems() const { return categoryItems_; }
    QString pickedImage() const { return pickedImage_; }
    QString quantityError() const { return quantityError_; }
    QString costError() const { return costError_; }
    QString priceError() const { return priceError_; }
    QString categoryError() const { return categoryError_; }

signals:
    void categoryItemsChanged();
    // A save ended with the row written.
    void saved();

protected:
    struct Numbers
    {
        qint64 initQty = 0;
        double cost = 0;
        double price = 0;
        qint64 categoryid = 0;
        qint64 roleid = 0;
    };
    // The parsed numbers, or nothing with each failing field's message set.
    std::optional<Numbers> parseNumbers();
    // The picker's choices, one item per active category in the order read (in place of the
    // ones shown with `replace`, else after them), and with `categoryId` that category's name in
    // the category field; read on the database's thread.
    void loadChoices(bool replace, std::optional<qint64> categoryId);
    // Shows the file dialog for a picture and copies the chosen one into `folder`; `done` gets
    // the copy's path.
    void pickImage(const QString &folder, std::function<void(const QString &copy)> done);
    void saveFailed(const std::exception &error);
    void afterSave();

    FileDialogs &dialogs_;
    TextController name_, barcode_, description_, quantity_, price_, cost_, categoryValue_, categoryName_;
    QVariantList categoryItems_;
    QString pickedImage_;
    QString roleId_ = QStringLiteral("0");
    QString quantityError_, costError_, priceError_, categoryError_;
};

// "/itemadd": a new product; its picture is copied to <Documents>/tolvane/products_images.
class AddProductController : public tolvane::ProductFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY changed)

public:
    explicit AddProductController(const Services &services, QObject *parent = nullptr);

    void onInit();

    QString imagePath() const { return imagePath_; }

    // Empties the choices and reads the active categories again.
    void loadCategoryItems();
    Q_INVOKABLE void pickNewProductImage();
    // True when the row was written.
    Q_INVOKABLE bool saveNewProduct();
    Q_INVOKABLE void openProductImportGuide();

private:
    QString imagePath_;
};

// "/itemedit" with {"product": the product}: changes every column of that row; a new picture is
// copied into the support folder.
class EditProductController : public tolvane::ProductFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY changed)
    Q_PROPERTY(QString newImagePath READ newImagePath NOTIFY changed)

public:
    explicit EditProductController(const Services &services, QObject *parent = nullptr);

    // Reads the "product" argument and fills the fields.
    void onInit();
    // The same from a product given directly.
    void initWith(const Product &product);

    QString imagePath() const { return imagePath_; }
    QString newImagePath() const { return newImagePath_.value_or(QString()); }
    std::optional<Product> product() const { return product_; }

    void loadEditCategoryItems();
    Q_INVOKABLE void pickEditedProductImage();
    Q_INVOKABLE bool saveProductChanges();

private:
    std::optional<Product> product_;
    QString imagePath_;
    std::optional<QString> newImagePath_;
};

} // namespace tolvane
