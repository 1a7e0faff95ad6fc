#include "platform/share.h"

#include "platform/filedialogs.h"
#include "platform/savefile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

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
                done(Outcome::Cancelled, QString());
                return;
            }
            if (target->isEmpty()) {
                done(Outcome::Failed, QStringLiteral("The chosen place is not a file of this computer"));
                return;
            }
            QString error;
            const bool copied = copyFileReplacing(path, *target, &error);
            done(copied ? Outcome::Shared : Outcome::Failed, error);
        });
    }

private:
    FileDialogs &dialogs_;
};

} // namespace

bool copyFileReplacing(const QString &from, const QString &to, QString *error)
{
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()
        && QFileInfo::exists(to))
        return true;   // already there: copying onto itself would empty it
    // The copy is open to no more people than the file it copies: a backup of the owner-only
    // database stays owner-only, also where it replaces a file that others could read.
    QString why;
    if (!copyWholeFile(from, to, QFile::permissions(from), &why)) {
        qWarning().noquote() << "Copy failed:" << why;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

std::unique_ptr<Share> makeSystemShare(FileDialogs &dialogs)
{
    return std::make_unique<SaveDialogShare>(dialogs);
}

} // namespace tolvane
