#pragma once

// The five sample catalogues a new user can load to try the application.

#include "database/notice.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tolvane {

class AppDatabase;

struct DemoCategory
{
    QString name;
    QString image;   // file name in the demo folder
};

struct DemoProduct
{
    QString name;
    QString desc;
    double cost;
    double price;
    QString category;   // name of one of the same store's categories
    QString image;
};

struct DemoStore
{
    QString label;          // translation key of the chooser tile
    QString chooserImage;   // asset path
    std::vector<DemoCategory> categories;
    std::vector<DemoProduct> products;
};

// Electronics, Clothing, Grocery, Furniture, Toys: the chooser's order.
const std::vector<DemoStore> &demoStores();
const DemoStore &electronicsStore();
const DemoStore &clothingStore();
const DemoStore &groceryStore();
const DemoStore &furnitureStore();
const DemoStore &toysStore();

// "assets/images/db/<file>" for every category and product image of the five stores, once each.
const QStringList &demoImageAssets();


// Copies each demo image that the folder lacks from the built-in assets; a file already there
// stays, whatever it holds. Throws std::runtime_error on the first failure.
void copyDemoImages(const QString &demoFolder);

// Copies the images, then adds the store's missing categories and products in one transaction.
// Never changes or removes existing rows. Throws on the first error; nothing of the load remains.
void loadDemoData(AppDatabase &db, const std::vector<DemoCategory> &categories,
                  const std::vector<DemoProduct> &products, const QString &demoFolder);

// loadDemoData for the screens: logs, and answers what the user is told.
Notice loadDemoStore(AppDatabase &db, const DemoStore &store, const QString &demoFolder);

// Each store's load.
Notice seedElectronicsStore(AppDatabase &db, const QString &demoFolder);
Notice seedClothingStore(AppDatabase &db, const QString &demoFolder);
Notice seedGroceryStore(AppDatabase &db, const QString &demoFolder);
Notice seedFurnitureStore(AppDatabase &db, const QString &demoFolder);
Notice seedToysStore(AppDatabase &db, const QString &demoFolder);

} // namespace tolvane
