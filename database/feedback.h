#pragma once

#include <QString>

namespace tolvane {

// How maintenance work tells the user its outcome. The shell shows these as snackbars and
// dialogs; the title is always a translation key ("Error", "Success", "Done", …).
class Feedback
{
public:
    enum class Text { Fixed, LookedUp };   // whether the message is a translation key
    virtual ~Feedback() = default;
    virtual void snackbar(const QString &title, const QString &message, Text text) = 0;
    virtual void dialog(const QString &title, const QString &message, Text text) = 0;
};

} // namespace tolvane
