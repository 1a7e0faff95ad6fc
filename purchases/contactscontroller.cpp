/*
 * Serves the client and provider pages from one set of code: a ContactKind picks the database
 * calls, routes and texts. The list controller reads the active rows into rows_, and the table
 * source turns each index into a cell by asking the controller, so the rows live in one place and
 * change only inside source_.reset. Opening a row passes it as a route argument, which the edit
 * form reads back in initForm before save can work. Neither a delete nor a save touches the list
 * directly; the list reloads when its table is announced as changed.
 */
#include "purchases/contactscontroller.h"

#include "app/controls/ordering.h"
#include "app/controls/validation.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "database/appdatabase.h"
#include "purchases/purchasescontroller.h"
#include "purchases/purchaserows.h"

#include <QDebug>

#include <algorithm>

namespace tolvane {


namespace {

// What differs between the two kinds as plain text, so that opening a page needs no branch.
// `argument` is the key a row travels under: openEdit stores the row there and initForm looks for
// it under the same key, so both must go through this table.
struct KindTexts
{
    const char *listRoute;
    const char *addRoute;
    const char *editRoute;
    const char *movementRoute;
    const char *argument;
    const char *listController;
    const char *lockedText;
    const char *deleteText;
};

// The two sets are function statics, made on first use and alive until the program ends, so the
// returned reference can be kept. The literals are read as Latin-1 for routes and keys, and as
// UTF-8 for the dialog texts.
const KindTexts &textsOf(ContactKind kind)
{
    static const KindTexts client{"/clientview", "/clientadd", "/clientedit", "/clientMovement", "client",
                                  "ClientsController", "Este cliente es imborrable",
                                  "Seguro que quiere borrar este cliente, es irreversible"};
    static const KindTexts provider{"/providerview", "/provideradd", "/provideredit", "/providerMovement",
                                    "provider", "ProvidersController", "Este proveedor es imborrable",
                                    "Seguro que quiere borrar este proveedor, es irreversible"};
    return kind == ContactKind::Client ? client : provider;
}

// Wraps the row as a Client or a Provider, not as a ContactRow: initForm compares the exact type
// held by the variant and ignores anything else.
QVariant argumentOf(const ContactRow &row, ContactKind kind)
{
    return kind == ContactKind::Client ? QVariant::fromValue<Client>(row.toClient())
                                       : QVariant::fromValue<Provider>(row.toProvider());
}

} // namespace

// --- table source ----------------------------------------------------------------------------

ContactsTableSource::ContactsTableSource(ContactsController &controller)
    : controller_(controller)
{
}

// The sort arrow is computed from the controller's state, so views must be told to read the header
// again after that state changes.
void ContactsTableSource::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ContactsTableSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a question about a cell's children, and a flat table has none.
    return parent.isValid() ? 0 : controller_.rowCount();
}

int ContactsTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ContactsTableSource::data(const QModelIndex &index, int role) const
{
    // cellOf indexes rows_ without a check, so the row has to be bounded here. A valid index
    // already rules out negative rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return cell::value(controller_.cellOf(index.row(), index.column()), role);
}

QVariant ContactsTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return {};
    // The titles are translation keys, not finished texts: the Translate role marks them so, and
    // Tooltip translates its own. For clients, columns 2 and 3 give an empty text and a glyph
    // instead; for providers they give the text and an empty glyph.
    const bool client = controller_.kind() == ContactKind::Client;
    static const char *titles[] = {"name", "contact", "movements", "remove"};
    switch (role) {
    case Qt::DisplayRole:
    case cell::Text:
        // The client table heads its last two columns with icons.
        return client && section >= 2 ? QString() : QString::fromLatin1(titles[section]);
    case cell::Translate: return true;
    case cell::Glyph:
        if (client && section == 2)
            return QStringLiteral("\ue889");
        if (client && section == 3)
            return QStringLiteral("\ue872");
        return QString();
    case cell::Tooltip: return section >= 2 ? translated(QString::fromLatin1(titles[section])) : QString();
    case cell::Sortable: return section == 0;
    case cell::Share: return section == 0 ? 2.0 : (section == 1 ? 2.0 : 1.0);
    case cell::Align: return section >= 2 ? "center" : "start";
    case cell::SortIndicator:
        // sortColumnIndex starts at 1, so no arrow shows until the first sort by name sets it to
        // 0.
        if (section != 0 || controller_.sortColumnIndex() != 0)
            return QString();
        return controller_.sortAscending() ? "up" : "down";
    }
    return {};
}

QHash<int, QByteArray> ContactsTableSource::roleNames() const
{
    return cell::roleNames();
}

// --- list ------------------------------------------------------------------------------------

ContactsController::ContactsController(ContactKind kind, const Services &services, QObject *parent)
    : PageController(services, parent)
    , kind_(kind)
    , source_(*this)
{
    // Only the table of this kind triggers a reload, so a provider write leaves a client list
    // alone. remove and the forms count on this to bring their changes into view.
    reloadOn({kind == ContactKind::Client ? QStringLiteral("clients") : QStringLiteral("providers")}, [this] { load(); });
}

void ContactsController::load()
{
    // The old rows go at once, inside a model reset, so no view keeps indexes into rows that are
    // no longer there.
    source_.reset([this] { rows_.clear(); });
    // Copied so that the read function uses nothing of the controller, only the database it is
    // given.
    const ContactKind kind = kind_;
    startLoad<std::vector<ContactRow>>(
        [kind](AppDatabase &db) {
            std::vector<ContactRow> rows;
            if (kind == ContactKind::Client) {
                for (const Client &c : db.activeClients())
                    rows.push_back(ContactRow::of(c));
            } else {
                for (const Provider &p : db.activeProviders())
                    rows.push_back(ContactRow::of(p));
            }
            sortByIdDescending(rows);
            return rows;
        },
        [this](std::vector<ContactRow> &rows) {
            source_.reset([&] { rows_ = std::move(rows); });
            // An empty table ends in the failure status, just as a read error does; only a list
            // with at least one row counts as success.
            setStatus(rows_.empty() ? St::failure : St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading contacts:" << error.what();
            setStatus(St::failure);
            emit changed();
        });
}

// Sorts the rows already in memory without a new read. The sort is stable in both directions,
// because descending tests c > 0 instead of reversing the result: rows with equal names keep the
// order they had.
void ContactsController::sortByName(bool ascending)
{
    source_.reset([&] {
        std::stable_sort(rows_.begin(), rows_.end(), [ascending](const ContactRow &a, const ContactRow &b) {
            const int c = compareNames(a.name, b.name);
            return ascending ? c < 0 : c > 0;
        });
    });
    // The flag is flipped, not taken from `ascending`, so it matches the rows as long as the
    // caller asks for the opposite of its present value, as nameHeaderTapped does.
    sortAscending_ = !sortAscending_;
    sortColumnIndex_ = 0;
    source_.headerChanged();
    emit changed();
}

void ContactsController::nameHeaderTapped()
{
    // From the initial state (column 1, flag false) the first tap passes true and the flag becomes
    // true; the second passes !true, sorts descending and the flag returns to false.
    sortByName(sortColumnIndex_ != 0 ? true : !sortAscending_);
}

void ContactsController::setRowsPerPage(int rows)
{
    if (rowsPerPage_->set(rows))
        emit changed();
}

void ContactsController::remove(qint64 id)
{
    // Stops the default party here too, whatever the page shows for it, and also the -1 that idAt
    // gives for a row out of range.
    if (id == lockedContactId || id < 0)
        return;
    // The row is deactivated, not erased, and so drops out of the active rows that load reads. The
    // returned true carries no news; the success handler is empty because the reload does the
    // rest.
    startWrite<bool>(
        [client = kind_ == ContactKind::Client, id](AppDatabase &db) {
            if (client)
                db.deactivateClient(id);
            else
                db.deactivateProvider(id);
            return true;
        },
        [](bool &) {},
        [this](const std::exception &error) {
            qWarning().noquote() << "Error deleting contact:" << error.what();
            showError(error);
        });
}

// Describes one cell as a map that the table source and buildRow both use. `row` must be within
// rows_; both callers check it first. An unknown column gives an empty text cell.
QVariantMap ContactsController::cellOf(int row, int column) const
{
    const ContactRow &r = rows_[size_t(row)];
    QVariantMap c{{"kind", "text"}, {"align", "start"}};
    switch (column) {
    case 0:
        c["kind"] = "edit";
        c["text"] = r.name.value_or(QString());
        c["action"] = "edit";
        break;
    case 1:
        // Only providers get a shortened contact, so the full one goes into the tooltip.
        if (kind_ == ContactKind::Provider) {
            c["text"] = shortContact(r.contact);
            c["tooltip"] = r.contact;
        } else {
            c["text"] = r.contact;
        }
        break;
    case 2:
        c["kind"] = "icon";
        c["glyph"] = QStringLiteral("\ue889");
        c["color"] = "#1565C0";
        c["align"] = "center";
        c["action"] = "movements";
        break;
    case 3:
        c["align"] = "center";
        if (r.id == lockedContactId) {
            c["kind"] = "lock";
            c["glyph"] = QStringLiteral("\ue897");
            c["color"] = "#757575";
            c["action"] = "lock";
        } else {
            c["kind"] = "delete";
            c["glyph"] = QStringLiteral("\ue872");
            c["color"] = "#D32F2F";
            c["action"] = "delete";
        }
        // Both cases carry a dialog text: for the locked row a notice that it cannot be deleted,
        // for the others the question to confirm.
        c["dialogText"] = QString::fromUtf8(r.id == lockedContactId ? textsOf(kind_).lockedText
                                                                    : textsOf(kind_).deleteText);
        break;
    }
    return c;
}

QVariantMap ContactsController::buildRow(int i) const
{
    if (i < 0 || i >= rowCount())
        return {};
    QVariantList cells;
    for (int c = 0; c < 4; ++c)
        cells << cellOf(i, c);
    return {{"cells", cells}, {"locked", rows_[size_t(i)].id == lockedContactId}};
}

// A row out of range is ignored, so a tap that arrives after the list has shrunk opens nothing.
void ContactsController::openEdit(int row)
{
    if (row >= 0 && row < rowCount())
        router_.open(QString::fromLatin1(textsOf(kind_).editRoute),
                     {{QString::fromLatin1(textsOf(kind_).argument), argumentOf(rows_[size_t(row)], kind_)}});
}

void ContactsController::openMovements(int row)
{
    if (row >= 0 && row < rowCount())
        router_.open(QString::fromLatin1(textsOf(kind_).movementRoute),
                     {{QString::fromLatin1(textsOf(kind_).argument), argumentOf(rows_[size_t(row)], kind_)}});
}

void ContactsController::openAdd()
{
    router_.open(QString::fromLatin1(textsOf(kind_).addRoute));
}

// The -1 for a missing row is a value that remove refuses, which lets removeAt pass the result on
// unchecked.
qint64 ContactsController::idAt(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[size_t(row)].id : -1;
}

// --- forms -----------------------------------------------------------------------------------

ContactFormController::ContactFormController(ContactKind kind, bool editing, const Services &services,
                                             QObject *parent)
    : PageController(services, parent)
    , kind_(kind)
    , editing_(editing)
{
}

// Fills the form. When editing, the argument must hold the record type of this form's kind; a
// Client handed to a provider form is treated like no argument, contactId_ stays empty and save
// then refuses.
void ContactFormController::initForm()
{
    if (editing_) {
        const QVariant arg = router_.arguments().value(QString::fromLatin1(textsOf(kind_).argument));
        if (kind_ == ContactKind::Client && arg.metaType() == QMetaType::fromType<Client>())
            row_ = ContactRow::of(arg.value<Client>());
        else if (kind_ == ContactKind::Provider && arg.metaType() == QMetaType::fromType<Provider>())
            row_ = ContactRow::of(arg.value<Provider>());
        if (row_) {
            contactId_ = row_->id;
            name_.setText(row_->name.value_or(QString()));
            contact_.setText(row_->contact);
        } else {
            qWarning().noquote() << "Contact editing opened without a row";
        }
    }
    readRoleId(&roleId_);
}

QString ContactFormController::nameError(const QString &text) const
{
    return validateInput(text, 1, maxName(), QString());
}

QString ContactFormController::contactError(const QString &text) const
{
    return validateInput(text, 1, maxContact(), QString());
}

// Checks the fields, then looks for the name and writes in one database function, and leaves the
// rest to the handlers. The loading status set before the write makes busy() true, so a second
// call returns at once.
bool ContactFormController::save()
{
    if (busy())
        return false;
    if (editing_ && !contactId_)
        return false;
    if (!nameError(name_.text()).isEmpty() || !contactError(contact_.text()).isEmpty()) {
        emit validationFailed();
        return false;
    }
    // Upper-cased before the lookup, so the name is searched in the same form in which it is
    // stored.
    const QString name = name_.text().toUpper();
    const QString contact = contact_.text().toUpper();
    // A role id that is not a whole number is stored as 0.
    const qint64 roleId = parseWhole(roleId_).value_or(0);
    enum class Saved { Taken, Written };
    setStatus(St::loading);
    const bool started = startWrite<Saved>(
        [client = kind_ == ContactKind::Client, editing = editing_, id = contactId_, name, contact, roleId](AppDatabase &db) {
            // A name is taken by any other row, deleted ones included.
            std::optional<qint64> holder;
            if (client) {
                if (auto found = db.findClientByName(name))
                    holder = found->id;
            } else if (auto found = db.findProviderByName(name)) {
                holder = found->id;
            }
            // An edit may keep its own name: with id 7, holder 7 passes and holder 3 is taken. A
            // new row is refused for any holder. *id is read only when editing, where save has
            // already made sure it is set.
            if (holder && (!editing || *holder != *id))
                return Saved::Taken;
            const QDateTime now = QDateTime::currentDateTime();
            if (client) {
                // A new client leaves `active` unset, while an edit sets it to true; the provider
                // branch sets it in both cases.
                ClientsCompanion set{.name = name, .contact = contact, .roleid = roleId, .timestamp = now};
                if (editing) {
                    set.id = *id;
                    set.active = true;
                    db.updateClient(set);
                } else {
                    db.insertClient(set);
                }
            } else {
                ProvidersCompanion set{.name = name, .contact = contact, .roleid = roleId, .timestamp = now,
                                       .active = true};
                if (editing) {
                    set.id = *id;
                    db.updateProvider(set);
                } else {
                    db.insertProvider(set);
                }
            }
            return Saved::Written;
        },
        [this](Saved &saved) {
            if (saved == Saved::Taken) {
                // Leaving the loading status ends busy(), so the user can change the name and save
                // again; the page stays open.
                setStatus(St::none);
                showFixed(QStringLiteral("Atencion!!!"), QStringLiteral("Este elemento ya existe"));
                return;
            }
            // The list, open below or opened next, reloads itself from the announced table.
            setStatus(St::success);
            router_.replace(QString::fromLatin1(textsOf(kind_).listRoute));
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error saving contact:" << error.what();
            setStatus(St::none);
            showError(error);
        });
    return started;
}

} // namespace tolvane
