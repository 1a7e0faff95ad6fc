/*
 * Runs an export from a screen's request to the written file. Each entry point gathers the
 * language flags and shop texts it needs on the calling thread and packs them with the rows into a
 * builder function. The builder runs on a pool thread and hands back bytes or an error text, which
 * a watcher brings back to this object's thread. There the file is written, the host's status
 * settled and the documents screen opened. Settings, router, notifier and host are used only
 * outside the builder, so that they stay on one thread.
 */
#include "pdf/pdfdocuments.h"

#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "database/settings.h"
#include "pdf/documentfiles.h"

#include <QDir>

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace tolvane {

namespace {

// What the pool thread hands back. An empty error means that the bytes are the document; the
// exceptions are turned into text here, so none has to cross the future.
struct Built
{
    QByteArray bytes;
    QString error;
};

// Reaches the protected status setter of any page controller.
struct PageStatus : PageController
{
    // The member pointer is named through the subclass, which is what gives access to a protected
    // member. Its type still belongs to PageController, so it can be applied to any page.
    static void set(PageController &page, St status) { (page.*(&PageStatus::setStatus))(status); }
};

} // namespace

PdfDocuments::PdfDocuments(Settings &settings, Router &router, Notifier &notifier,
                           std::function<QString()> currentLanguage, QObject *parent)
    : QObject(parent)
    , settings_(settings)
    , router_(router)
    , notifier_(notifier)
    , currentLanguage_(std::move(currentLanguage))
    , clock_([] { return QDateTime::currentDateTime(); })
{
}

// The lambda keeps a pointer and asks for the locale at each export, so a language changed later
// counts. The controller must outlive this object.
PdfDocuments::PdfDocuments(const Services &services, QObject *parent)
    : PdfDocuments(services.need<Settings>(), services.need<Router>(), services.need<Notifier>(),
                   [language = &services.need<LanguageController>()] { return language->locale(); }, parent)
{
}

PdfDocuments::~PdfDocuments() = default;

// The lambdas hold the bare pointer. They may be called only after the guarded `controller` has
// been found non-null, as run() and finish() do.
PdfDocuments::Host PdfDocuments::hostOfPage(PageController *controller)
{
    return Host{controller, [controller] { return controller->status(); },
                [controller](St status) { PageStatus::set(*controller, status); }};
}

ShopTexts PdfDocuments::shopTexts()
{
    ShopTexts shop;
    shop.businessName = settings_.valueOr(keys::businessName, {});
    // An emptied logo setting means no logo, as an absent one does.
    const QString logo = settings_.valueOr(keys::logoPath, {});
    shop.logoPath = logo.isEmpty() ? placeholderImagePath : logo;
    shop.address = settings_.valueOr(keys::address, {});
    shop.extra = settings_.valueOr(keys::extra, {});
    return shop;
}

bool PdfDocuments::arabicLocale() const
{
    // With no language function set, the answer is false rather than a call to an empty
    // std::function.
    return currentLanguage_ && currentLanguage_() == QLatin1String("ar");
}

void PdfDocuments::exportBalance(Host host, QList<CashTransaction> transactions)
{
    const DocumentLanguage language{arabicLocale(), false};
    run(documentkind::balance, {}, std::move(host),
        [transactions = std::move(transactions), language] { return buildBalancePdf(transactions, language); });
}

void PdfDocuments::exportCategoryList(Host host, QList<Category> categories)
{
    const DocumentLanguage language{arabicLocale(), false};
    run(documentkind::categoryList, {}, std::move(host),
        [categories = std::move(categories), shop = shopTexts(), language] {
            return buildCategoryListPdf(categories, shop, language);
        });
}

void PdfDocuments::exportProductsList(Host host, QList<ProductListItem> products)
{
    const DocumentLanguage language{arabicLocale(), false};
    run(documentkind::productsList, {}, std::move(host),
        [products = std::move(products), shop = shopTexts(), language] {
            return buildProductsListPdf(products, shop, language);
        });
}

void PdfDocuments::exportPurchasesList(Host host, QList<PurchaseListItem> purchases)
{
    const DocumentLanguage language{arabicLocale(), false};
    run(documentkind::purchasesList, {}, std::move(host),
        [purchases = std::move(purchases), language] { return buildPurchasesListPdf(purchases, language); });
}

void PdfDocuments::exportSalesList(Host host, QList<SaleListItem> sales, const QString &hostLanguage)
{
    const DocumentLanguage language{arabicLocale(), hostLanguage == QLatin1String("ar")};
    run(documentkind::salesList, {}, std::move(host),
        [sales = std::move(sales), shop = shopTexts(), language] { return buildSalesListPdf(sales, shop, language); });
}

void PdfDocuments::exportSaleInvoice(Host host, SaleInvoice invoice, const QString &hostLanguage,
                                     const QString &currency)
{
    const DocumentLanguage language{arabicLocale(), hostLanguage == QLatin1String("ar")};
    // Copied before the capture below moves the invoice away; afterwards the code could no longer
    // be read from it.
    const QString code = invoice.invoice;
    run(documentkind::salesInvoice, code, std::move(host),
        [invoice = std::move(invoice), shop = shopTexts(), currency, language] {
            return buildSaleInvoicePdf(invoice, shop, currency, language);
        });
}

void PdfDocuments::exportPurchaseInvoice(Host host, PurchaseInvoice invoice)
{
    const QString code = invoice.invoice;
    run(documentkind::purchasesInvoice, code, std::move(host),
        [invoice = std::move(invoice)] { return buildPurchaseInvoicePdf(invoice); });
}

void PdfDocuments::run(const QString &kind, const QString &invoiceCode, Host host, Builder build)
{
    // Read before the status goes to loading, since this is the value a failure puts back. A host
    // without a controller or a getter counts as none.
    const St before = host.controller && host.status ? host.status() : St::none;
    if (host.controller && host.setStatus)
        host.setStatus(St::loading);
    const QDateTime startedAt = clock_();
    ++running_;
    // The fonts are loaded here, on the UI thread, before the build needs them.
    try {
        pdf::fontFamilies();
    } catch (const pdf::DocumentError &error) {
        // No build is started in this case, but finish() still has to run: it lowers the counter
        // and gives the host its status back.
        finish(kind, invoiceCode, host, before, {}, error.message(), startedAt);
        return;
    }
    auto *watcher = new QFutureWatcher<Built>(this);
    // Connected before setFuture(), so a build that ends at once is still noticed. The watcher is
    // this object's child: if this object goes first, the watcher goes too and finish() is not
    // called.
    connect(watcher, &QFutureWatcher<Built>::finished, this, [=, this] {
        const Built built = watcher->result();
        watcher->deleteLater();
        finish(kind, invoiceCode, host, before, built.bytes, built.error, startedAt);
    });
    watcher->setFuture(QtConcurrent::run([build = std::move(build)]() -> Built {
        try {
            return {build(), {}};
        } catch (const pdf::DocumentError &error) {
            return {{}, error.message()};
        } catch (const std::exception &error) {
            return {{}, QString::fromUtf8(error.what())};
        }
    }));
}

void PdfDocuments::finish(const QString &kind, const QString &invoiceCode, const Host &host, St before,
                          const QByteArray &bytes, const QString &error, const QDateTime &startedAt)
{
    // Both ways out of run() pass here once, which balances its increment.
    --running_;
    QString failure = error;
    QString path;
    if (failure.isEmpty()) {
        try {
            // Named when written, as the file's time says when it was made.
            Q_UNUSED(startedAt);
            const QDateTime now = clock_();
            // Null, not empty, marks a list: an invoice whose code is "" but not null still takes
            // the invoice form, "_" and the time.
            const QString name = invoiceCode.isNull() ? listFileName(kind, now) : invoiceFileName(invoiceCode, now);
            path = writeDocumentFile(kind, name, bytes);
        } catch (const pdf::DocumentError &writeError) {
            failure = writeError.message();
        }
    }
    if (!failure.isEmpty()) {
        notifier_.error(failure);
        if (host.controller && host.setStatus)
            host.setStatus(before);
        emit failed(kind, failure);
        return;
    }
    // Set before the navigation, because replacing the stack may release the screen that asked.
    if (host.controller && host.setStatus)
        host.setStatus(St::success);
    // A user who may not open the documents screen still gets the file, and its name.
    if (router_.mayOpen(QStringLiteral("/documents")))
        router_.clearAndOpen(QStringLiteral("/documents"), {{QStringLiteral("folder"), kind}});
    else
        notifier_.show(QStringLiteral("Success"), QDir::toNativeSeparators(path));
    emit written(kind, path);
}

} // namespace tolvane
