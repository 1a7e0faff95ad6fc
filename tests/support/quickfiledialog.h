#pragma once

// Driving Qt Quick's own file dialog (the one drawn in the window, as under the offscreen
// platform) as a user does: the file name typed into its name field, then its accept button
// clicked.

#include <QObject>
#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace tolvane::test {

// The first item of the scene under `root` (popups are in the window's overlay) that `matches`.
template<class Match>
QQuickItem *findQuickItem(QQuickItem *root, const Match &matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findQuickItem(child, matches))
            return found;
    }
    return nullptr;
}

// An empty window of `engine`, shown and active, for a dialog to open over; null when it could not
// be shown.
inline QQuickWindow *showDialogWindow(QQmlApplicationEngine &engine, int width = 900, int height = 700)
{
    engine.loadData(QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; visible: true }")
                        .arg(width)
                        .arg(height)
                        .toUtf8());
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    return window;
}

// The file dialog our FileDialogs opened over `window`, null while there is none.
inline QObject *shownFileDialog(QQuickWindow *window)
{
    QObject *dialog = window->findChild<QObject *>(QStringLiteral("tolvaneFileDialog"));
    return dialog && dialog->property("visible").toBool() ? dialog : nullptr;
}

inline void clickItem(QQuickWindow *window, QQuickItem *item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

// Replaces the proposed name in the open save dialog with `name` and presses its accept button.
// False (with the reason in `why`) when the dialog or one of its parts is not there.
inline bool typeFileNameAndAccept(QQuickWindow *window, const QString &name, QString *why = nullptr)
{
    const auto fail = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    if (!QTest::qWaitFor([window] { return shownFileDialog(window) != nullptr; }))
        return fail("no file dialog is shown");
    QObject *dialog = shownFileDialog(window);
    // Wait until the popup has its size: before that its buttons are not where they are drawn.
    QQuickItem *field = nullptr;
    if (!QTest::qWaitFor([&] {
            field = findQuickItem(window->contentItem(), [](QQuickItem *item) {
                return item->objectName() == QLatin1String("fileNameTextField");
            });
            return field && field->isVisible() && field->width() > 0;
        }))
        return fail("the dialog has no visible file name field");
    const QString acceptLabel = dialog->property("acceptLabel").toString();
    QQuickItem *accept = findQuickItem(window->contentItem(), [&](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") && item->isVisible()
               && item->property("text").toString() == acceptLabel;
    });
    if (!accept)
        return fail("the dialog has no accept button");
    clickItem(window, field);
    if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }))
        return fail("the file name field takes no focus");
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : name)   // QTest types into windows one Latin-1 key at a time
        QTest::keyClick(window, c.toLatin1());
    if (field->property("text").toString() != name)
        return fail("the typed name is not in the field");
    clickItem(window, accept);
    return true;
}

} // namespace tolvane::test
