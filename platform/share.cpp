#include "platform/share.h"

#include "platform/filedialogs.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tolvane {

namespace {

class SaveDialogShare final : public Share
{
public:
    explicit SaveDialogShare(FileDialogs &dialogs) : dialogs_(dialogs) {}

    void shareFile(const QString &path, const QString &text, Done done) override
    {
        const QString name = QFileInfo(path).fileName();
        dialogs_.pickFileToSave(text, name, [path, done](const std::optional<QString> &target) {
            if (!target) {
                done(Outcome::Cancelled);
                return;
            }
            done(copyFileReplacing(path, *target) ? Outcome::Shared : Outcome::Failed);
        });
    }

private:
    FileDialogs &dialogs_;
};

} // namespace

bool copyFileReplacing(const QString &from, const QString &to)
{
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()
        && QFileInfo::exists(to))
        return true;   // already there: copying onto itself would empty it
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read" << from << source.errorString();
        return false;
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Cannot write" << to << target.errorString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            break;
        if (target.write(chunk) != chunk.size())
            break;
    }
    if (source.error() != QFileDevice::NoError || target.error() != QFileDevice::NoError) {
        target.cancelWriting();
        qWarning().noquote() << "Copy failed:" << from << "->" << to;
        return false;
    }
    return target.commit();
}

std::unique_ptr<Share> makeSystemShare(FileDialogs &dialogs)
{
    return std::make_unique<SaveDialogShare>(dialogs);
}

} // namespace tolvane
