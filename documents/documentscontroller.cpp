/*
 * Lists the PDF and PNG files of one documents folder and lets the page open or delete them. The
 * folder's name comes from the route or from selectFolder and must be in documentFolders();
 * loadDocuments then scans the folder and hands the sorted paths to the model, which derives the
 * names and the image flag from each path on demand. Deletion takes two calls:
 * confirmDeleteDocument stores the path, then deleteDocument removes that file or cancelDeletion
 * forgets it.
 */
#include "documents/documentscontroller.h"

#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "platform/folders.h"
#include "platform/urlopener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace tolvane {

int DocumentFilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(paths_.size());
}

QVariant DocumentFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= paths_.size())
        return {};
    const QString &path = paths_.at(index.row());
    switch (role) {
    case PathRole: return path;
    case NameRole:
    case Qt::DisplayRole: return QFileInfo(path).fileName();
    case IsImageRole: return path.toLower().endsWith(QLatin1String(".png"));
    default: return {};
    }
}

QHash<int, QByteArray> DocumentFilesModel::roleNames() const
{
    return {{PathRole, "path"}, {NameRole, "name"}, {IsImageRole, "isImage"}};
}

void DocumentFilesModel::reset(QStringList paths)
{
    // Compared before the move, which takes the argument's contents. The signal waits until after
    // endResetModel, so a reader of `count` gets the new size.
    const bool countChanges = paths.size() != paths_.size();
    beginResetModel();
    paths_ = std::move(paths);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

DocumentsController::DocumentsController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , opener_(services.need<UrlOpener>())
{
}

QStringList DocumentsController::documentFolders()
{
    return {QStringLiteral("sales_invoice"), QStringLiteral("sales_list"), QStringLiteral("purchases_invoice"),
            QStringLiteral("purchases_list"), QStringLiteral("category_list"), QStringLiteral("products_list"),
            QStringLiteral("balance"), QStringLiteral("tickets")};
}

QString DocumentsController::folderPath(const QString &name)
{
    return folders::appDocuments(name);
}

void DocumentsController::onInit()
{
    // Without a usable argument folder_ keeps its initial value, and that folder is loaded.
    const QVariant asked = router_.arguments().value(QStringLiteral("folder"));
    const QString name = asked.toString();
    // Only a folder of the picker: anything else would list a path nobody chose.
    if (asked.isValid() && documentFolders().contains(name))
        selectFolder(name);
    else
        loadDocuments();
}

void DocumentsController::selectFolder(const QString &name)
{
    if (!documentFolders().contains(name))
        return;
    if (name != folder_) {
        folder_ = name;
        emit folderChanged();
    }
    // Also runs when the folder is unchanged, so choosing it again rereads the disk.
    loadDocuments();
}

void DocumentsController::loadDocuments()
{
    const QDir dir(folderPath(folder_));
    if (!dir.exists()) {
        files_.reset({});
        return;
    }
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const QFileInfo &info) {
        // Lower case serves only the comparison: "A.PDF" is listed, under its own spelling.
        const QString name = info.fileName().toLower();
        return !(name.endsWith(QLatin1String(".pdf")) || name.endsWith(QLatin1String(".png")));
    }), entries.end());
    // Files with equal times keep the order of entryInfoList, by name unless told otherwise, so
    // they do not change places between loads.
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList paths;
    paths.reserve(entries.size());
    for (const QFileInfo &info : entries)
        paths.append(info.absoluteFilePath());
    files_.reset(std::move(paths));
}

void DocumentsController::confirmDeleteDocument(const QString &path)
{
    pendingDeletion_ = path;
    emit pendingDeletionChanged();
}

void DocumentsController::cancelDeletion()
{
    pendingDeletion_.clear();
    emit pendingDeletionChanged();
    emit deletionFinished();
}

bool DocumentsController::deleteDocument()
{
    const QString path = pendingDeletion_;
    // Only a file this screen listed is deleted.
    if (path.isEmpty() || !files_.paths().contains(path))
        return false;
    QFile file(path);
    // On failure pendingDeletion_ stays set, so the same call can be tried again or cancelled.
    if (!file.remove()) {
        showKey(QStringLiteral("Error"), QStringLiteral("The file could not be deleted: ") + QFileInfo(path).fileName());
        return false;
    }
    pendingDeletion_.clear();
    emit pendingDeletionChanged();
    emit deletionFinished();
    // The model still holds the removed path until this reload.
    loadDocuments();
    return true;
}

void DocumentsController::openDocument(const QString &path)
{
    // A missing file never reaches openUrl, as the condition stops at its first half; both
    // failures show the same message.
    if (!QFileInfo::exists(path) || !opener_.openUrl(QUrl::fromLocalFile(path)))
        showKey(QStringLiteral("Error"), QStringLiteral("The file could not be opened: ") + QFileInfo(path).fileName());
}

void DocumentsController::openImportGuide()
{
    router_.clearAndOpen(QStringLiteral("/importdoc"));
}

} // namespace tolvane
