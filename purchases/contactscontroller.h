#pragma once

#include "app/controls/resettingmodel.h"
#include "app/controls/rowsperpage.h"
#include "app/controls/tablecells.h"
#include "app/controls/textcontroller.h"
#include "database/records.h"
#include "app/core/pagecontroller.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <functional>
#include <vector>

namespace tolvane {

// Clients and providers are kept the same way; what differs is told by the kind.
enum class ContactKind { Client, Provider };

// One clients or providers row.
struct ContactRow
{
    qint64 id = 0;
    std::optional<QString> name;
    QString contact;
    qint64 roleid = 0;
    QDateTime timestamp;
    bool active = true;

    static ContactRow of(const Client &c) { return {c.id, c.name, c.contact, c.roleid, c.timestamp, c.active}; }
    static ContactRow of(const Provider &p) { return {p.id, p.name, p.contact, p.roleid, p.timestamp, p.active}; }
    Client toClient() const { return Client{id, name, contact, roleid, timestamp, active}; }
    Provider toProvider() const { return Provider{id, name, contact, roleid, timestamp, active}; }
};

// The default party, made at first run, cannot be deleted.
constexpr qint64 lockedContactId = 1;


class ContactsController;

// Rows of the clients or providers table: name, contact, movements, remove.
class ContactsTableSource : public ResettingModel<QAbstractTableModel>
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ContactsTableSource(ContactsController &controller);
    void headerChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    ContactsController &controller_;
};
using ClientsTableSource = ContactsTableSource;
using ProvidersTableSource = ContactsTableSource;

// The list of clients or of providers: every active row, newest first.
class ContactsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QAbstractItemModel *table READ table CONSTANT)
    Q_PROPERTY(int sortColumnIndex READ sortColumnIndex NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)

public:
    ContactsController(ContactKind kind, const Services &services, QObject *parent = nullptr);

    ContactKind kind() const { return kind_; }
    void load();
    void sortByName(bool ascending);
    // A tap on the name header: ascending first, then the other way at each tap.
    Q_INVOKABLE void nameHeaderTapped();
    Q_INVOKABLE void setRowsPerPage(int rows);
    void remove(qint64 id);
    // The cells of row i, an empty map past the last row.
    QVariantMap buildRow(int i) const;
    QVariantMap cellOf(int row, int column) const;

    Q_INVOKABLE void openEdit(int row);
    Q_INVOKABLE void openMovements(int row);
    Q_INVOKABLE void openAdd();
    qint64 idAt(int row) const;
    // Taps of the last column: a lock for the default party, else a delete.
    Q_INVOKABLE void removeAt(int row) { remove(idAt(row)); }

    QAbstractItemModel *table() { return &source_; }
    int sortColumnIndex() const { return sortColumnIndex_; }
    bool sortAscending() const { return sortAscending_; }
    int rowsPerPage() const { return rowsPerPage_->value(); }
    int rowCount() const { return int(rows_.size()); }
    const std::vector<ContactRow> &rows() const { return rows_; }

private:
    ContactKind kind_;
    std::vector<ContactRow> rows_;
    int sortColumnIndex_ = 1;
    bool sortAscending_ = false;
    std::unique_ptr<RowsPerPage> rowsPerPage_ = newRowsPerPage();
    ContactsTableSource source_;
};

// Route "/clientview".
class ClientsController : public tolvane::ContactsController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit ClientsController(const Services &services, QObject *parent = nullptr)
        : ContactsController(ContactKind::Client, services, parent) {}
    void onInit() { load(); }
};

// Route "/providerview".
class ProvidersController : public tolvane::ContactsController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit ProvidersController(const Services &services, QObject *parent = nullptr)
        : ContactsController(ContactKind::Provider, services, parent) {}
    void onInit() { load(); }
};

// The add and edit forms of a client or a provider.
class ContactFormController : public tolvane::PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tolvane::TextController *nameField READ nameField CONSTANT)
    Q_PROPERTY(tolvane::TextController *contactField READ contactField CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged)

public:
    ContactFormController(ContactKind kind, bool editing, const Services &services, QObject *parent = nullptr);

    // Add: the role id. Edit: the route argument's row, then the role id.
    void initForm();

    TextController *nameField() { return &name_; }
    TextController *contactField() { return &contact_; }
    bool busy() const { return status() == St::loading; }
    QString roleId() const { return roleId_; }
    std::optional<qint64> contactId() const { return contactId_; }

    // Field messages, "" when valid.
    Q_INVOKABLE QString nameError(const QString &text) const;
    Q_INVOKABLE QString contactError(const QString &text) const;
    // True when the row was written: the add forms insert a row whose upper-cased name is not
    // taken yet, the edit forms replace theirs. Each form offers it under its own name.
    bool save();

signals:
    void validationFailed();

private:
    int maxName() const { return kind_ == ContactKind::Client ? 50 : 30; }
    int maxContact() const { return kind_ == ContactKind::Client ? 100 : 30; }

    ContactKind kind_;
    bool editing_;
    QString roleId_ = QStringLiteral("0");
    TextController name_;
    TextController contact_;
    std::optional<ContactRow> row_;
    std::optional<qint64> contactId_;
};

// Route "/clientadd".
class AddClientController : public tolvane::ContactFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
public:
    explicit AddClientController(const Services &services, QObject *parent = nullptr)
        : ContactFormController(ContactKind::Client, false, services, parent) {}
    void onInit() { initForm(); }
    Q_INVOKABLE bool saveClient() { return save(); }
};

// Route "/clientedit" with {"client": a Client}.
class EditClientController : public tolvane::ContactFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
public:
    explicit EditClientController(const Services &services, QObject *parent = nullptr)
        : ContactFormController(ContactKind::Client, true, services, parent) {}
    void onInit() { initForm(); }
    Q_INVOKABLE bool saveClientChanges() { return save(); }
};

// Route "/provideradd".
class AddProviderController : public tolvane::ContactFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
public:
    explicit AddProviderController(const Services &services, QObject *parent = nullptr)
        : ContactFormController(ContactKind::Provider, false, services, parent) {}
    void onInit() { initForm(); }
    Q_INVOKABLE bool saveProvider() { return save(); }
};

// Route "/provideredit" with {"provider": a Provider}.
class EditProviderController : public tolvane::ContactFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
public:
    explicit EditProviderController(const Services &services, QObject *parent = nullptr)
        : ContactFormController(ContactKind::Provider, true, services, parent) {}
    void onInit() { initForm(); }
    Q_INVOKABLE bool saveProviderChanges() { return save(); }
};

} // namespace tolvane
