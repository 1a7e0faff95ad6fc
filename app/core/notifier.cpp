#include "app/core/notifier.h"

#include "app/core/registry.h"

#include <QJSEngine>

namespace tolvane {

Notifier::Notifier(QObject *parent)
    : QObject(parent)
{
}

void Notifier::show(const QString &title, const QString &message)
{
    emit shown(translated(title), translated(message));
}

void Notifier::snackbar(const QString &title, const QString &message, Text text)
{
    emit shown(translated(title), text == Text::LookedUp ? translated(message) : message);
}

void Notifier::snackbar(const QString &title, const QString &message, Text text, const Style &style)
{
    emit shown(translated(title), text == Text::LookedUp ? translated(message) : message, style.durationMs,
               style.atTop, style.background);
}

void Notifier::dialog(const QString &title, const QString &message, Text text)
{
    emit dialogShown(translated(title), text == Text::LookedUp ? translated(message) : message);
}

} // namespace tolvane
