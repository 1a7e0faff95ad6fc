#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tolvane {

class FileDialogs;

// Handing a file to the user to keep or send elsewhere. Desktop systems have no share sheet:
// the user chooses where a copy goes.
class Share
{
public:
    enum class Outcome { Shared, Cancelled, Failed };
    // `error` says why when the outcome is Failed; empty otherwise.
    using Done = std::function<void(Outcome outcome, const QString &error)>;

    virtual ~Share() = default;
    // `text` describes the file (the save dialog's title).
    virtual void shareFile(const QString &path, const QString &text, Done done) = 0;
};

// A save dialog, then a byte-for-byte copy to the chosen path (an existing file there is
// replaced only once the copy is complete). `dialogs` must outlive the result.
std::unique_ptr<Share> makeSystemShare(FileDialogs &dialogs);

// Copies `from` to `to` through a temporary file beside `to`, with the permissions of `from`;
// true when `to` holds the copy, else `error` (when given) says why.
bool copyFileReplacing(const QString &from, const QString &to, QString *error = nullptr);

} // namespace tolvane
