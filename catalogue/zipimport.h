#pragma once

#include "app/core/pagecontroller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace tolvane {

class FileDialogs;

// What one archive may hold before it is refused as an archive bomb. products.json is parsed
// into memory at many times its size, so it has limits of its own: a catalogue of 50,000
// products is a few MB and well under 500,000 values, nested four deep.
struct ZipLimits
{
    int maxEntries = 20000;
    qint64 maxEntryBytes = 256ll * 1024 * 1024;
    qint64 maxTotalBytes = 2048ll * 1024 * 1024;
    qint64 maxProductsFileBytes = 32ll * 1024 * 1024;
    int maxJsonValues = 2000000;
    int maxJsonDepth = 32;
};

// An archive unpacked into a folder: the "products" list of its products.json, or why there is
// none, and the entries that were not unpacked (paths leaving the folder, links).
struct UnpackedArchive
{
    std::shared_ptr<const nlohmann::json> products;
    QString error;
    QStringList passedOver;
};

// Unpacks `archive` into `folder` and reads its products.json; `notFound` is the error when the
// archive has none. A refused archive leaves no folder behind. Runs on any thread.
UnpackedArchive unpackArchive(const QString &archive, const QString &folder, const ZipLimits &limits,
                              const QString &notFound);

// An entry or "image" path inside the archive that stays inside the folder it is unpacked to:
// relative, with "/" as separator, no drive or share, no ":" and no "\", and not leaving the
// folder once "." and ".." are resolved. The cleaned path, or empty when refused.
QString safeArchivePath(const QString &path);

// The product ZIP import of the settings screen: products.json and the pictures of a companion
// app's catalogue. New products are inserted; for a name already stored the user chooses to
// modify or skip it; a report ends the import.
class ProductZipImportController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString modifyTitle READ modifyTitle NOTIFY questionChanged)
    Q_PROPERTY(bool asking READ asking NOTIFY questionChanged)
    Q_PROPERTY(QString reportText READ reportText NOTIFY reportChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit ProductZipImportController(const Services &services, QObject *parent = nullptr);
    ~ProductZipImportController() override;

    void setLimits(const ZipLimits &limits) { limits_ = limits; }

    QString modifyTitle() const { return modifyTitle_; }
    bool asking() const { return bool(pendingAnswer_); }
    QString reportText() const { return reportText_; }
    bool running() const { return running_; }

    Q_INVOKABLE void importProductsFromZip();
    void runProductZipImport(const QString &archive);
    // The modify dialog's answer: true for "modify", false for "skip" or a dismissal.
    Q_INVOKABLE void answerModify(bool modify);

    // Asks about a stored name; `answer` gets the choice later.
    void askModifyExistingProduct(const QString &name, std::function<void(bool)> answer);

signals:
    void questionChanged();
    // The report to show; the import has finished.
    void reportChanged();
    void runningChanged();
    // The import ended, with or without a report; `error` is empty on success.
    void finished(const QString &error);

private:
    friend class ZipImportRun;
    void runEnded(const QString &report, const QString &error);

    FileDialogs &dialogs_;
    ZipLimits limits_;
    QString modifyTitle_;
    std::function<void(bool)> pendingAnswer_;
    QString reportText_;
    bool running_ = false;
    QPointer<QObject> run_;
};

} // namespace tolvane
