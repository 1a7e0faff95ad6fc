#pragma once

#include "app/core/feedback.h"

#include <QStringList>

namespace tolvane::test {

// Records what the user would have been told, as "snackbar|title|message" or "dialog|title|message".
// `Base` is the Feedback the code under test is given: Feedback itself, or the Notifier.
template<class Base>
class Recording : public Base
{
public:
    using Text = Feedback::Text;
    using Style = Feedback::Style;

    void snackbar(const QString &title, const QString &message, Text) override
    {
        shown << QStringLiteral("snackbar|%1|%2").arg(title, message);
    }
    // A styled snackbar is recorded like any other; its look goes to `styles` as
    // "<ms>|top|<colour>" or "<ms>|bottom|<colour>".
    void snackbar(const QString &title, const QString &message, Text text, const Style &style) override
    {
        snackbar(title, message, text);
        styles << QStringLiteral("%1|%2|%3").arg(style.durationMs).arg(style.atTop ? "top" : "bottom", style.background);
    }
    void dialog(const QString &title, const QString &message, Text) override
    {
        shown << QStringLiteral("dialog|%1|%2").arg(title, message);
    }
    QStringList shown;
    QStringList styles;
};

using RecordingFeedback = Recording<Feedback>;

} // namespace tolvane::test
