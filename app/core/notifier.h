#pragma once

#include "app/core/apptranslations.h"
#include "app/core/feedback.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// The snackbar service: screens report outcomes here and the root view shows them.
// Title and message are translation keys (or texts already composed); both are looked up when
// shown, and a text the table lacks shows as itself.
class Notifier : public QObject, public Feedback
{
    Q_OBJECT

public:
    explicit Notifier(QObject *parent = nullptr);

    Q_INVOKABLE void show(const QString &title, const QString &message);
    Q_INVOKABLE void error(const QString &message) { show(QStringLiteral("Error"), message); }
    Q_INVOKABLE void success(const QString &message) { show(QStringLiteral("Success"), message); }
    Q_INVOKABLE void info(const QString &message) { show(QStringLiteral("Info"), message); }

    // Feedback of the database maintenance: the title is always looked up.
    void snackbar(const QString &title, const QString &message, Text text) override;
    void snackbar(const QString &title, const QString &message, Text text, const Style &style) override;
    void dialog(const QString &title, const QString &message, Text text) override;

signals:
    // Already translated.
    void shown(const QString &title, const QString &message, int durationMs = 3000, bool atTop = false,
               const QString &background = {});
    void dialogShown(const QString &title, const QString &message);
};

} // namespace tolvane
