#pragma once

#include "app/core/pagecontroller.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

class Services;
class UrlOpener;

// The files of one documents folder, newest first: "path", "name" (with its extension) and
// "isImage" (a .png ticket; else a PDF).
class DocumentFilesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by DocumentsController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { PathRole = Qt::UserRole + 1, NameRole, IsImageRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QStringList paths);
    const QStringList &paths() const { return paths_; }

signals:
    void countChanged();

private:
    QStringList paths_;
};

// Route "/documents" {"folder": kind}: the documents and ticket images of one folder under
// Documents/tolvane, opened with the system's application or deleted after a confirmation.
class DocumentsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(tolvane::DocumentFilesModel *files READ files CONSTANT)
    Q_PROPERTY(QStringList documentFolders READ documentFolders CONSTANT)
    Q_PROPERTY(int folderIndex READ folderIndex NOTIFY folderChanged)
    Q_PROPERTY(QString pendingDeletion READ pendingDeletion NOTIFY pendingDeletionChanged)

public:
    explicit DocumentsController(const Services &services, QObject *parent = nullptr);

    // Reads the route's "folder"; one that is not a documents folder shows "tickets".
    void onInit();

    QString folder() const { return folder_; }
    DocumentFilesModel *files() { return &files_; }
    static QStringList documentFolders();
    int folderIndex() const { return int(documentFolders().indexOf(folder())); }
    QString pendingDeletion() const { return pendingDeletion_; }

    // The folder's files: .pdf and .png (any case), files only, newest first. A folder that
    // does not exist lists nothing and is not created.
    Q_INVOKABLE void loadDocuments();
    Q_INVOKABLE void selectFolder(const QString &name);
    // Asks for the confirmation of deleting `path` (the page shows its dialog).
    Q_INVOKABLE void confirmDeleteDocument(const QString &path);
    Q_INVOKABLE void cancelDeletion();
    // Deletes the file asked for. On failure "Error" is shown and the confirmation stays.
    Q_INVOKABLE bool deleteDocument();
    Q_INVOKABLE void openDocument(const QString &path);
    // The floating button: the product import guide, as the only page.
    Q_INVOKABLE void openImportGuide();

    // The folder of `name` under Documents/tolvane.
    static QString folderPath(const QString &name);

signals:
    void folderChanged();
    void pendingDeletionChanged();
    // The confirmation is done with: the page closes its dialog.
    void deletionFinished();

private:
    UrlOpener &opener_;
    QString folder_ = QStringLiteral("tickets");
    QString pendingDeletion_;
    DocumentFilesModel files_;
};

} // namespace tolvane
