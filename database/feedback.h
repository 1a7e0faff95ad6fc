#pragma once

#include <QString>

namespace tolvane {

// How maintenance work tells the user its outcome. The shell shows these as snackbars and
// dialogs; the title is always a translation key ("Error", "Success", "Done", …).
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
};

} // namespace tolvane
