#include "cashbook/cashbookregistration.h"

#include "app/core/feature.h"
#include "cashbook/cashboxcontroller.h"
#include "cashbook/cashentriescontroller.h"
#include "cashbook/cashentryeditcontroller.h"
#include "documents/pdfdocuments.h"

#include <QDebug>
#include <QPointer>

namespace tolvane {

namespace {

QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Tolvane/Cashbook/") + QLatin1String(file));
}

} // namespace

void registerCashbookFeature(FeatureHost &host)
{
    host.addRouteFamily(QStringLiteral("/cash"), QStringLiteral("cashier"));
    host.addRouteFamily(QStringLiteral("/incomeedit"), QStringLiteral("cashier"));
    host.addRouteFamily(QStringLiteral("/outcomeedit"), QStringLiteral("cashier"));
    host.addDrawerTile({.place = drawerPlace::cashier,
                        .permission = QStringLiteral("cashier"),
                        .titleKey = QStringLiteral("Cashier"),
                        .icon = glyph(0xf17e),
                        .route = QStringLiteral("/cashview")});
    host.addPage(QStringLiteral("/cashadd"), page("IncomesPage.qml"));
    host.addPage(QStringLiteral("/cashspent"), page("ExpensesPage.qml"));
    host.addPage(QStringLiteral("/cashview"), page("CashBoxPage.qml"));
    host.addPage(QStringLiteral("/incomeedit"), page("EditIncomePage.qml"));
    host.addPage(QStringLiteral("/outcomeedit"), page("EditOutcomePage.qml"));

    host.addController<IncomesController>();
    host.addController<ExpensesController>();
    host.addController<EditIncomeController>();
    host.addController<EditOutcomeController>();
    host.addController<CashBoxController>();

    // The balance document, when the documents feature (registered before this one) is there.
    // A build or a test without it clears what an earlier one left, so the action says so.
    QPointer<PdfDocuments> pdf = host.services().find<PdfDocuments>();
    if (!pdf) {
        CashBoxController::setBalancePdfGenerator({});
        return;
    }
    CashBoxController::setBalancePdfGenerator([pdf](CashBoxController &box) {
        if (!pdf) {
            qWarning().noquote() << "The documents service is gone; no balance document";
            return;
        }
        const std::vector<CashTransaction> &rows = box.transactions();
        pdf->exportBalance(PdfDocuments::hostOf(&box), QList<CashTransaction>(rows.begin(), rows.end()));
    });
}

} // namespace tolvane
