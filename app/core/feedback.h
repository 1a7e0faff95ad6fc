#pragma once

#include "database/notice.h"

#include <QString>

namespace tolvane {

// How controllers tell the user an outcome. The root view shows these as snackbars and dialogs;
// the title is always a translation key ("Error", "Success", "Done", …).
class Feedback
{
public:
    enum class Text { Fixed, LookedUp };   // whether the message is a translation key
    // How a snackbar is shown; the default is the shared one: 3 s at the bottom.
    struct Style
    {
        int durationMs = 3000;
        bool atTop = false;
        QString background;   // empty: the theme's; else a colour with black text
    };
    virtual ~Feedback() = default;
    virtual void snackbar(const QString &title, const QString &message, Text text) = 0;
    virtual void snackbar(const QString &title, const QString &message, Text text, const Style &)
    {
        snackbar(title, message, text);
    }
    virtual void dialog(const QString &title, const QString &message, Text text) = 0;

    // Shows what a maintenance step answered (nothing for a notice with nothing to say).
    void tell(const Notice &notice)
    {
        const Text text = notice.lookedUp ? Text::LookedUp : Text::Fixed;
        switch (notice.shown) {
        case Notice::Shown::Nothing: break;
        case Notice::Shown::Snackbar: snackbar(notice.title, notice.message, text); break;
        case Notice::Shown::Dialog: dialog(notice.title, notice.message, text); break;
        }
    }
};

} // namespace tolvane
