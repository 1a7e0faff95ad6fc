#pragma once

// The seven documents: each builder takes a copy of the rows it prints and the shop's texts and
// gives the bytes of the whole PDF file, or throws pdf::DocumentError. Builders touch no
// QObject, so they may run away from the UI thread (pdf::fontFamilies() must have run once).

#include "database/listitems.h"
#include "database/records.h"
#include "pdf/pdfwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvane {

// The kinds: each is the folder name, the documents screen's folder key and, for the five
// lists, the file name's first part.
namespace documentkind {
inline const QString balance = QStringLiteral("balance");
inline const QString categoryList = QStringLiteral("category_list");
inline const QString productsList = QStringLiteral("products_list");
inline const QString purchasesList = QStringLiteral("purchases_list");
inline const QString salesList = QStringLiteral("sales_list");
inline const QString purchasesInvoice = QStringLiteral("purchases_invoice");
inline const QString salesInvoice = QStringLiteral("sales_invoice");
} // namespace documentkind

inline const QString placeholderImagePath = QStringLiteral("assets/images/no-photos.png");

// What the documents print of the settings, each empty when absent (the logo: the placeholder).
struct ShopTexts
{
    QString businessName;
    QString logoPath = placeholderImagePath;
    QString address;
    QString extra;
};

// The two language tests: the application's current language is Arabic (columns reversed),
// and a host's own `language` is "ar" (texts right to left where the document follows it).
struct DocumentLanguage
{
    bool arabicLocale = false;
    bool arabicSetting = false;
};

// The bytes of the logo at `path`: the built-in placeholder for its asset path, else the file.
// Throws pdf::DocumentError("El archivo no existe en la ruta: " + path) when there is no file.
QByteArray loadLogoBytes(const QString &path);
QByteArray loadPlaceholderImageBytes();

// Consecutive runs of `count` items in order, the last maybe shorter; none for an empty list.
template<class T>
QList<QList<T>> chunkRows(const QList<T> &rows, qsizetype count)
{
    QList<QList<T>> runs;
    for (qsizetype i = 0; i < rows.size(); i += count)
        runs.append(rows.mid(i, count));
    return runs;
}

// The page-number line of the sales list and the sale invoice.
QString pageNumberText(int page, int count);

// A column title of the category and product lists.
pdf::ItemPtr pdfTextCell(const QString &text, const DocumentLanguage &language);

QByteArray buildBalancePdf(const QList<CashTransaction> &transactions, const DocumentLanguage &language);
QByteArray buildCategoryListPdf(const QList<Category> &categories, const ShopTexts &shop,
                                const DocumentLanguage &language);
QByteArray buildProductsListPdf(const QList<ProductListItem> &products, const ShopTexts &shop,
                                const DocumentLanguage &language);
QByteArray buildPurchasesListPdf(const QList<PurchaseListItem> &rows, const DocumentLanguage &language);
// Text direction from `language.arabicSetting` (the sales table's own language).
QByteArray buildSalesListPdf(const QList<SaleListItem> &rows, const ShopTexts &shop,
                             const DocumentLanguage &language);
// `currency` is printed through the translation table (a text it lacks prints as itself).
QByteArray buildSaleInvoicePdf(const SaleInvoice &invoice, const ShopTexts &shop, const QString &currency,
                               const DocumentLanguage &language);
QByteArray buildPurchaseInvoicePdf(const PurchaseInvoice &invoice);

} // namespace tolvane
