#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

// The operating system's file dialogs. The answer arrives later, on the UI thread, through
// `done`: the chosen path, or nothing when the user cancelled (or no dialog could be shown). A
// choice that names no local file answers an empty path, which no file operation takes, so the
// caller reports it rather than taking it for a cancel.
class FileDialogs
{
public:
    using Done = std::function<void(const std::optional<QString> &path)>;

    virtual ~FileDialogs() = default;
    // One existing file whose extension is one of `extensions` ("png", "tolvane"; no dot).
    virtual void pickFileToOpen(const QString &title, const QStringList &extensions, Done done) = 0;
    // A path to write to, proposing `suggestedName`. A name typed without the extension of
    // `suggestedName` gets it: the file is then found again by a dialog filtered to its kind.
    virtual void pickFileToSave(const QString &title, const QString &suggestedName, Done done) = 0;
};

// Qt Quick's file dialog (native where the platform has one), shown over the application's
// window.
std::unique_ptr<FileDialogs> makeSystemFileDialogs();

// The file an accepted dialog names: `selected` as a local path, a bare path read as one, a
// relative one taken in `currentFolder`; empty when it names no local file.
QString chosenFilePath(const QUrl &selected, const QUrl &currentFolder);

// `path` ending in "." + `extension` (letter case aside), added when it does not.
QString withExtension(const QString &path, const QString &extension);

// "Images (*.png *.jpg)" for the extensions given.
QString nameFilterFor(const QString &label, const QStringList &extensions);

// What the system dialogs are handed (FileDialog properties). A picture is looked for in
// Pictures, any other file in Documents; a file to save is proposed in Documents (the home
// folder when that folder is missing). The filter is "ZIP (*.zip)", "Images (*.png *.jpg)".
QVariantMap openDialogProperties(const QString &title, const QStringList &extensions);
QVariantMap saveDialogProperties(const QString &title, const QString &suggestedName);

} // namespace tolvane
