#pragma once

#include "database/feedback.h"

#include <QStringList>

namespace tolvane::test {

// Records what the user would have been told, as "snackbar|title|message" or "dialog|title|message".
class RecordingFeedback : public Feedback
{
public:
    void snackbar(const QString &title, const QString &message, Text) override
    {
        shown << QStringLiteral("snackbar|%1|%2").arg(title, message);
    }
    void dialog(const QString &title, const QString &message, Text) override
    {
        shown << QStringLiteral("dialog|%1|%2").arg(title, message);
    }
    QStringList shown;
};

} // namespace tolvane::test
