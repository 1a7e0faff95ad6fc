/*
 * Gives page controllers their common ground: services are resolved once in the constructor, and
 * the helpers turn outcomes into status signals and snackbars. The two setters emit only on a real
 * change, so the load and write templates in the header can call them freely. Messages leave
 * through feedback_, and table changes reported by the database come back as reloads.
 */
#include "app/core/pagecontroller.h"

#include "app/controls/textcontroller.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"

namespace tolvane {

// The references are bound in the order the header declares them, so notifier_ is already valid
// when feedback_ falls back to it.
PageController::PageController(const Services &services, QObject *parent)
    : QObject(parent)
    , db_(services.need<AppDatabase>())
    , settings_(services.need<Settings>())
    , router_(services.need<Router>())
    , notifier_(services.need<Notifier>())
    , feedback_(services.has<Feedback>() ? services.need<Feedback>() : static_cast<Feedback &>(notifier_))
{
}

void PageController::clearWhenFilled(TextController &value, QString &error)
{
    // The lambda holds references to `value` and `error`, so `error` must live as long as this
    // connection, which ends with the controller or with `value`.
    connect(&value, &TextController::textChanged, this, [this, &value, &error] {
        if (!error.isEmpty() && !value.text().isEmpty()) {
            error.clear();
            emit changed();
        }
    });
}

void PageController::setStatus(St status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

qint64 PageController::readRoleId(QString *text) const
{
    const QString value = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    if (text)
        *text = value;
    // "12" gives 12; "abc" gives 0, while *text still receives "abc".
    return parseWhole(value).value_or(0);
}

void PageController::showError(const QString &message)
{
    feedback_.snackbar(QStringLiteral("Error"), message, Feedback::Text::Fixed);
}

void PageController::showError(const std::exception &error)
{
    showError(QString::fromUtf8(error.what()));
}

void PageController::showFixed(const QString &title, const QString &message)
{
    feedback_.snackbar(title, message, Feedback::Text::Fixed);
}

void PageController::showKey(const QString &title, const QString &key)
{
    feedback_.snackbar(title, key, Feedback::Text::LookedUp);
}

void PageController::setWriting(bool writing)
{
    if (writing_ == writing)
        return;
    writing_ = writing;
    emit writingChanged();
}

void PageController::reloadOn(const QStringList &tables, std::function<void()> reload)
{
    // At most one reload per signal: if "products" and "sales" are both watched and both changed,
    // the first match reloads and returns.
    connect(&db_.tableChanges(), &TableChanges::changed, this, [tables, reload = std::move(reload)](const QStringList &changed) {
        for (const QString &table : tables) {
            if (changed.contains(table)) {
                reload();
                return;
            }
        }
    });
}

} // namespace tolvane
