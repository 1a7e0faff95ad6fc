#pragma once

#include <QString>

namespace tolvane {

// What a maintenance step (first-run rows, reset, demo load, import) has to tell the user. The
// data layer shows nothing itself: its caller hands the outcome to the notifier.
struct Notice
{
    enum class Shown { Nothing, Snackbar, Dialog };

    bool ok = false;
    Shown shown = Shown::Nothing;
    QString title;           // a translation key: "Error", "Success"
    QString message;
    bool lookedUp = false;   // whether `message` is a translation key

    static Notice done() { return {true, Shown::Nothing, {}, {}, false}; }
    static Notice snackbar(bool ok, const QString &title, const QString &message, bool lookedUp = false)
    {
        return {ok, Shown::Snackbar, title, message, lookedUp};
    }
    static Notice dialog(bool ok, const QString &title, const QString &message, bool lookedUp = true)
    {
        return {ok, Shown::Dialog, title, message, lookedUp};
    }
};

} // namespace tolvane
