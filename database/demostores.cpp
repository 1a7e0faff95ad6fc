/*
 * Holds five sample shops as built-in tables and writes a chosen one into the database on request.
 * A seed function passes its table to loadDemoStore, which calls loadDemoData and turns the
 * outcome into a notice. loadDemoData first copies the bundled images into a folder on disk, then
 * stores categories and products in one transaction, linking them through the category's name.
 * Entries already present are left alone, so a store can be loaded again or after a failed
 * attempt.
 */
#include "database/demostores.h"

#include "database/appdatabase.h"
#include "platform/savefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <stdexcept>

namespace tolvane {

// The table is built on the first call and handed out by reference from then on. A product names
// its category by text, and that text must match an entry of the category list above it exactly,
// or loadDemoData throws when it comes to insert the product. Category and product images are bare
// file names; the folder is put in front of them later, while the store's own picture already
// carries its full asset path.
const DemoStore &electronicsStore()
{
    // The two numbers of a product are its cost and then its price: "USB-C Cable 1m" costs 3.5 and
    // sells at 9.99.
    static const DemoStore store{
        QStringLiteral("Electronics"), QStringLiteral("assets/images/db/electronics.png"),
        {{"Smartphones", "smartphones.png"}, {"Laptops", "laptops.png"}, {"TV & Audio", "tv_audio.png"},
         {"Home Appliances", "home_appliances.png"}, {"Accessories", "accessories.png"}},
        {
            {"iPhone 14", "128GB, Midnight Black, A15 Bionic chip", 700, 899.99, "Smartphones", "iphone14.webp"},
            {"Samsung Galaxy S23", "256GB, Phantom Black, AMOLED display", 670, 849.99, "Smartphones", "galaxy_s23.webp"},
            {"Xiaomi Redmi Note 12", "128GB, 50MP Camera, Fast Charging", 180, 249.99, "Smartphones", "redmi_note12.webp"},
            {"MacBook Air M2", "13-inch, 8GB RAM, 256GB SSD", 890, 1099.99, "Laptops", "macbook_air.webp"},
            {"Dell Inspiron 15", "Intel i5, 8GB RAM, 512GB SSD", 540, 699.99, "Laptops", "dell_inspiron.webp"},
            {"HP Pavilion x360", "2-in-1 touchscreen, 16GB RAM, 1TB SSD", 620, 799.99, "Laptops", "hp_pavilion.webp"},
            {"Samsung 55\" QLED TV", "4K UHD Smart TV, HDR10+", 480, 649.99, "TV & Audio", "samsung_qled.webp"},
            {"LG Soundbar", "Dolby Atmos, Bluetooth, 300W", 120, 199.99, "TV & Audio", "lg_soundbar.webp"},
            {"Sony Wireless Headphones", "Noise Cancelling, 30hr battery", 180, 249.99, "TV & Audio", "sony_headphones.webp"},
            {"Dyson Vacuum Cleaner", "Cordless, Powerful suction", 350, 499.99, "Home Appliances", "dyson_vacuum.webp"},
            {"LG Refrigerator 260L", "Double Door, Smart Inverter", 540, 699.99, "Home Appliances", "lg_fridge.webp"},
            {"Panasonic Microwave Oven", "1000W, 23L capacity, Grill mode", 120, 189.99, "Home Appliances", "panasonic_microwave.webp"},
            {"Anker Power Bank 20000mAh", "Fast charging, Dual USB ports", 28, 49.99, "Accessories", "anker_powerbank.webp"},
            {"Logitech Wireless Mouse", "Silent clicks, Long battery life", 16, 29.99, "Accessories", "logitech_mouse.webp"},
            {"USB-C Cable 1m", "Braided, Fast charging compatible", 3.5, 9.99, "Accessories", "usb_c_cable.webp"},
        }};
    return store;
}

// "Accessories" is also a category of the electronics store. Because loadDemoData looks categories
// up by name, loading both stores gives one shared category: after Electronics, "Men Wallet" joins
// the row that is already there, and that row keeps the image accessories.png rather than
// clothing_accessories.png. Renaming the category here means changing it in the two products that
// use it as well.
const DemoStore &clothingStore()
{
    static const DemoStore store{
        QStringLiteral("Clothing"), QStringLiteral("assets/images/db/clothing.png"),
        {{"Men", "clothing_men.png"}, {"Women", "clothing_women.png"}, {"Kids", "clothing_kids.png"},
         {"Accessories", "clothing_accessories.png"}, {"Footwear", "clothing_footwear.png"}},
        {
            {"T-Shirt", "100% cotton t-shirt for men", 10, 19.99, "Men", "clothing_tshirt_men.webp"},
            {"Jeans", "Slim fit denim jeans", 28, 49.99, "Men", "clothing_jeans_men.webp"},
            {"Formal Shirt", "White formal shirt, wrinkle-free", 22, 39.99, "Men", "clothing_formal_shirt.webp"},
            {"Dress", "Elegant evening dress", 35, 59.99, "Women", "clothing_dress.webp"},
            {"Blouse", "Silk blouse with floral pattern", 18, 34.99, "Women", "clothing_blouse.webp"},
            {"Leggings", "Comfortable cotton leggings", 12, 24.99, "Women", "clothing_leggings.webp"},
            {"Kids Shorts", "Casual cotton shorts", 8, 14.99, "Kids", "clothing_shorts_kids.webp"},
            {"Kids T-Shirt", "Graphic print t-shirt", 6.5, 12.99, "Kids", "clothing_tshirt_kids.webp"},
            {"Kids Jacket", "Warm jacket for winter", 20, 39.99, "Kids", "clothing_jacket_kids.webp"},
            {"Men Wallet", "Leather wallet with coin pocket", 14, 29.99, "Accessories", "wallet_men.webp"},
            {"Women Handbag", "Designer handbag with zipper", 45, 79.99, "Accessories", "handbag.webp"},
            {"Sneakers", "Uni  sex sports sneakers", 32, 59.99, "Footwear", "sneakers.webp"},
            {"Sandals", "Comfort sandals for summer", 12, 22.99, "Footwear", "clothing_sandals.webp"},
            {"Kids Shoes", "Lightweight kids shoes", 16, 29.99, "Footwear", "clothing_kids_shoes.webp"},
        }};
    return store;
}

// The pack size is part of the product name, and so ends up in the stored name and barcode: "Milk
// (1L)" is stored as "MILK (1L)" in both. Changing a size here therefore makes a new product for a
// database that was filled before, since the old name no longer matches.
const DemoStore &groceryStore()
{
    static const DemoStore store{
        QStringLiteral("Grocery"), QStringLiteral("assets/images/db/groceries.png"),
        {{"Fruits & Vegetables", "fruits_vegetables.png"}, {"Dairy & Eggs", "dairy_eggs.png"}, {"Bakery", "bakery.png"},
         {"Beverages", "beverages.png"}, {"Snacks", "snacks.png"}, {"Pantry", "pantry.png"}},
        {
            {"Bananas (1kg)", "Fresh ripe bananas", 1, 1.5, "Fruits & Vegetables", "bananas.webp"},
            {"Tomatoes (1kg)", "Juicy red tomatoes", 1.3, 2, "Fruits & Vegetables", "tomatoes.webp"},
            {"Potatoes (1kg)", "Clean washed potatoes", 0.8, 1.2, "Fruits & Vegetables", "potatoes.webp"},
            {"Milk (1L)", "Full cream milk - 1 litre", 0.75, 1.1, "Dairy & Eggs", "milk.webp"},
            {"Butter (200g)", "Salted butter block", 1.6, 2.2, "Dairy & Eggs", "butter.webp"},
            {"Eggs (12 pcs)", "Farm fresh eggs - dozen", 1.8, 2.5, "Dairy & Eggs", "eggs.webp"},
            {"White Bread", "Freshly baked sandwich bread", 0.9, 1.3, "Bakery", "white_bread.webp"},
            {"Croissants (6 pcs)", "Butter croissants in a pack of 6", 2.5, 3.9, "Bakery", "croissants.webp"},
            {"Buns (4 pcs)", "Soft burger buns", 1.2, 1.8, "Bakery", "buns.webp"},
            {"Orange Juice (1L)", "100% pure orange juice", 2, 2.8, "Beverages", "orange_juice.webp"},
            {"Bottled Water (1.5L)", "Mineral water bottle", 0.5, 0.9, "Beverages", "water.webp"},
            {"Cola Drink (1.5L)", "Sparkling soft drink", 1.1, 1.6, "Beverages", "cola.webp"},
            {"Potato Chips", "Salted crisps (150g)", 1.2, 1.8, "Snacks", "chips.webp"},
            {"Chocolate Bar", "Milk chocolate bar (100g)", 1, 1.5, "Snacks", "chocolate_bar.webp"},
            {"Biscuits (250g)", "Butter flavored cookies", 1.4, 2.2, "Snacks", "biscuits.webp"},
            {"Rice (1kg)", "Long grain white rice", 2.1, 3, "Pantry", "rice.webp"},
            {"Pasta (500g)", "Dry spaghetti pasta", 0.85, 1.2, "Pantry", "pasta.webp"},
            {"Cooking Oil (1L)", "Sunflower oil for frying and cooking", 2.6, 3.5, "Pantry", "cooking_oil.webp"},
        }};
    return store;
}

// "Outdoor" here and "Outdoor Toys" in the toys store are different names, so the two stores keep
// separate categories.
const DemoStore &furnitureStore()
{
    static const DemoStore store{
        QStringLiteral("Furniture"), QStringLiteral("assets/images/db/furniture.png"),
        {{"Living Room", "living_room.png"}, {"Bedroom", "bedroom.png"}, {"Dining", "dining.png"},
         {"Office", "office.png"}, {"Outdoor", "outdoor.png"}},
        {
            {"Modern Sofa", "3-seater fabric sofa with wooden legs", 350, 499.99, "Living Room", "sofa_modern.webp"},
            {"Coffee Table", "Glass top with metal frame", 75, 129.99, "Living Room", "coffee_table.webp"},
            {"TV Stand", "Wooden TV unit with storage", 120, 199.99, "Living Room", "tv_stand.webp"},
            {"Queen Bed Frame", "Wooden frame with headboard", 420, 599.99, "Bedroom", "bed_frame.webp"},
            {"Nightstand", "2-drawer wooden nightstand", 50, 89.99, "Bedroom", "nightstand.webp"},
            {"Wardrobe", "3-door wardrobe with mirror", 560, 799.99, "Bedroom", "wardrobe.webp"},
            {"Dining Table Set", "6-seater solid wood table with chairs", 650, 899.99, "Dining", "dining_set.webp"},
            {"Dining Chair", "Upholstered dining chair, set of 2", 90, 149.99, "Dining", "dining_chair.webp"},
            {"Sideboard", "Storage unit with shelves and drawers", 230, 349.99, "Dining", "sideboard.webp"},
            {"Office Desk", "Wooden desk with drawers", 170, 249.99, "Office", "office_desk.webp"},
            {"Ergonomic Chair", "Adjustable back and armrests", 130, 199.99, "Office", "ergonomic_chair.webp"},
            {"Bookshelf", "5-tier open shelf unit", 90, 149.99, "Office", "bookshelf.webp"},
            {"Patio Set", "Table with 4 chairs, weather-resistant", 280, 399.99, "Outdoor", "patio_set.webp"},
            {"Hammock", "Canvas hammock with metal stand", 85, 129.99, "Outdoor", "hammock.webp"},
            {"Outdoor Bench", "Wooden bench with armrests", 130, 199.99, "Outdoor", "outdoor_bench.webp"},
        }};
    return store;
}

// An image's name need not follow its category's name: "Dolls & Playsets" uses dolls.png. Only the
// file name has to match a bundled asset, as copyDemoImages throws when it cannot read one.
const DemoStore &toysStore()
{
    static const DemoStore store{
        QStringLiteral("Toys"), QStringLiteral("assets/images/db/toys.png"),
        {{"Educational", "educational.png"}, {"Action Figures", "action_figures.png"}, {"Dolls & Playsets", "dolls.png"},
         {"Outdoor Toys", "outdoor_toys.png"}, {"Building Sets", "building_sets.png"}},
        {
            {"Alphabet Learning Pad", "Interactive pad that teaches letters and sounds", 18, 29.99, "Educational", "alphabet_pad.webp"},
            {"Math Puzzle Board", "Wooden math shapes and numbers", 14, 24.99, "Educational", "math_puzzle.webp"},
            {"Science Kit", "Basic chemistry experiments for kids 8+", 25, 39.99, "Educational", "science_kit.webp"},
            {"Spider-Man Action Figure", "12-inch poseable superhero figure", 10, 19.99, "Action Figures", "spiderman_figure.webp"},
            {"Transformers Bumblebee", "Robot transforms into a car", 22, 34.99, "Action Figures", "bumblebee.webp"},
            {"Ninja Turtle Leonardo", "With sword accessories and mask", 11, 17.99, "Action Figures", "ninja_turtle.webp"},
            {"Barbie Dreamhouse", "Large dollhouse with furniture and accessories", 100, 149.99, "Dolls & Playsets", "barbie_dreamhouse.webp"},
            {"Baby Doll with Stroller", "Soft body baby doll with clothes and toy stroller", 25, 39.99, "Dolls & Playsets", "baby_doll_stroller.webp"},
            {"Frozen Elsa Doll", "12-inch singing Elsa doll", 18, 29.99, "Dolls & Playsets", "elsa_doll.webp"},
            {"Kids Slide", "Plastic slide for toddlers", 60, 89.99, "Outdoor Toys", "kids_slide.webp"},
            {"Bubble Machine", "Automatic bubble blower with LED lights", 15, 24.99, "Outdoor Toys", "bubble_machine.webp"},
            {"Tricycle", "Sturdy metal tricycle for ages 2-5", 45, 69.99, "Outdoor Toys", "tricycle.webp"},
            {"LEGO Classic Bricks", "500-piece mixed building block set", 38, 59.99, "Building Sets", "lego_classic.webp"},
            {"Magnetic Tiles", "100 magnetic building tiles in vibrant colors", 30, 49.99, "Building Sets", "magnetic_tiles.webp"},
            {"Wooden Blocks", "Natural wood stacking block set", 18, 29.99, "Building Sets", "wood_blocks.webp"},
        }};
    return store;
}

// The list holds copies of the five stores, so an entry here is a different object from the one
// its own function returns; compare stores by content, not by address. A new store has to be added
// here too, or its images are missing from demoImageAssets() and are not copied before its rows
// are written.
const std::vector<DemoStore> &demoStores()
{
    static const std::vector<DemoStore> stores{electronicsStore(), clothingStore(), groceryStore(), furnitureStore(), toysStore()};
    return stores;
}

// Gathers the asset paths of the category and product images of all the stores, once, on the first
// call. The stores' own pictures, such as electronics.png, are left out: no row that loadDemoData
// writes refers to them.
const QStringList &demoImageAssets()
{
    static const QStringList assets = [] {
        QStringList list;
        for (const DemoStore &store : demoStores()) {
            for (const DemoCategory &c : store.categories)
                list << QStringLiteral("assets/images/db/") + c.image;
            for (const DemoProduct &p : store.products)
                list << QStringLiteral("assets/images/db/") + p.image;
        }
        // Should two entries share an image, its path is kept at its first place only and the file
        // is handled once.
        list.removeDuplicates();
        return list;
    }();
    return assets;
}

// Copies the images of every store, not just the one being loaded, into one flat folder. It stops
// at the first failure and leaves the files already written, which the next call then skips. A
// file that is present with some content is not compared with the asset, so replacing a bundled
// image under the same name does not reach folders filled earlier.
void copyDemoImages(const QString &demoFolder)
{
    if (!QDir().mkpath(demoFolder))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(demoFolder).toStdString());
    for (const QString &asset : demoImageAssets()) {
        // Only the part after the last slash is kept: "assets/images/db/milk.webp" becomes
        // demoFolder + "/milk.webp". loadDemoData builds the same path from the bare file name, so
        // the two must change together. With no subfolders, different images need different file
        // names across all stores.
        const QString target = demoFolder + QLatin1Char('/') + asset.section(QLatin1Char('/'), -1);
        // An empty file is what a write cut short by a full disk used to leave: written again.
        if (QFileInfo(target).size() > 0)
            continue;
        // The ":/" prefix makes Qt read from the resources built into the program, here for
        // example ":/assets/images/db/milk.webp", not from the disk.
        QFile source(QStringLiteral(":/") + asset);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Cannot read the asset %1").arg(asset).toStdString());
        QString error;
        if (!writeWholeFile(target, source.readAll(), {}, &error))
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(target, error).toStdString());
    }
}

// Adds what is missing and changes nothing that exists, matching categories and products by name.
// Failures leave as exceptions: std::runtime_error from the image copy, DatabaseError from the
// checks below. The lambda works on the caller's lists by reference, which is fine because they
// are used only while this call lasts.
void loadDemoData(AppDatabase &db, const std::vector<DemoCategory> &categories,
                  const std::vector<DemoProduct> &products, const QString &demoFolder)
{
    // Done before the transaction begins: a missing asset or a full disk then stops the load
    // before any row is written, and the transaction does not stay open during file work.
    copyDemoImages(demoFolder);
    db.transaction([&] {
        // Maps each category name to its row id, for categories found and newly inserted alike, so
        // the products need no further category lookup. It knows only the categories passed in:
        // one that exists in the database but not in this list still counts as unknown below.
        std::map<QString, qint64> categoryIds;
        for (const DemoCategory &entry : categories) {
            // A category that already exists is used as it stands; its image and active flag are
            // not brought in line with the entry.
            auto found = db.findCategoryByName(entry.name);
            if (!found) {
                db.insertOrIgnore(CategoriesCompanion{.name = entry.name, .image = demoFolder + QLatin1Char('/') + entry.image,
                                                      .roleid = 1, .timestamp = QDateTime::currentDateTime(), .active = true});
                // Read back by name: an ignored insert leaves no id of its own.
                found = db.findCategoryByName(entry.name);
                if (!found)
                    throw DatabaseError(QStringLiteral("The category %1 could not be stored").arg(entry.name));
            }
            categoryIds[entry.name] = found->id;
        }
        for (const DemoProduct &entry : products) {
            // Products are stored under their upper-case name, so the lookup has to use the same
            // form: "Jeans" is searched for and inserted as "JEANS". Looking up the name as
            // written in the table could miss the row of an earlier load and lead to a second
            // insert. It also means that two entries differing only in case count as one product.
            const QString name = entry.name.toUpper();
            // An existing product keeps its own price, cost and stock. The skip comes before the
            // category check, so a wrong category name in the table shows only when the product is
            // really inserted.
            if (db.findProductByName(name))
                continue;
            // find() is used rather than operator[], which would quietly add an unknown name with
            // the id 0 and let the product be written with it.
            const auto category = categoryIds.find(entry.category);
            if (category == categoryIds.end())
                throw DatabaseError(QStringLiteral("The product %1 names an unknown category %2").arg(entry.name, entry.category));
            // The tables carry no barcodes, so the upper-case name serves as one, and every demo
            // product starts with a quantity of 10. "Jeans" is written with barcode and name
            // "JEANS", description "SLIM FIT DENIM JEANS", cost 28 and price 49.99.
            db.insert(ProductsCompanion{.barcode = name, .name = name, .description = entry.desc.toUpper(),
                                        .image = demoFolder + QLatin1Char('/') + entry.image, .initQty = 10,
                                        .cost = entry.cost, .price = entry.price, .categoryid = category->second,
                                        .roleid = 1, .timestamp = QDateTime::currentDateTime(), .active = true});
        }
    });
}

// The point where exceptions end: a failure in copying or storing becomes an error notice with the
// exception's own text, which also goes to the log. Success means that nothing failed, not that
// rows were added; loading the same store twice reports success both times.
Notice loadDemoStore(AppDatabase &db, const DemoStore &store, const QString &demoFolder)
{
    try {
        loadDemoData(db, store.categories, store.products, demoFolder);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading demo data: " + QString::fromUtf8(e.what());
        return Notice::snackbar(false, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
    qDebug().noquote() << QStringLiteral("✅ Datos insertados correctamente.");
    return Notice::snackbar(true, QStringLiteral("Success"), QStringLiteral("Demo data populated successfully."));
}

// On a database without these names this adds five categories and fifteen products; the image copy
// still covers all five stores.
Notice seedElectronicsStore(AppDatabase &db, const QString &demoFolder)
{
    return loadDemoStore(db, electronicsStore(), demoFolder);
}

// Adds up to five categories and fourteen products, but only four new categories when the
// electronics store was loaded before, because "Accessories" is shared.
Notice seedClothingStore(AppDatabase &db, const QString &demoFolder)
{
    return loadDemoStore(db, clothingStore(), demoFolder);
}

// The largest of the sets, with six categories of three products each.
Notice seedGroceryStore(AppDatabase &db, const QString &demoFolder)
{
    return loadDemoStore(db, groceryStore(), demoFolder);
}

// Shares no category or product name with the other stores, so the order in which they are loaded
// makes no difference to it.
Notice seedFurnitureStore(AppDatabase &db, const QString &demoFolder)
{
    return loadDemoStore(db, furnitureStore(), demoFolder);
}

// Like the other seed functions it does its file and database work before returning, on the thread
// that calls it.
Notice seedToysStore(AppDatabase &db, const QString &demoFolder)
{
    return loadDemoStore(db, toysStore(), demoFolder);
}

} // namespace tolvane
