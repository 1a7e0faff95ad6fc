#pragma once

// What the page tests of the shared controls look at on a screen: where an item is drawn, an
// item that is shown, a list scrolled to its end as a person scrolls it, and the width a text
// is drawn at.

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace tolvane::test {

// The screens a shared control is tried on: columns language, width and height.
inline void addScreenShapes()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("en 1280x800") << "en" << 1280 << 800;
    QTest::newRow("en 800x600") << "en" << 800 << 600;
    QTest::newRow("ar 800x600") << "ar" << 800 << 600;
    QTest::newRow("ur 1280x800") << "ur" << 1280 << 800;
}

inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The first shown item named `name` under `root`.
inline QQuickItem *shownItem(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

// A list or grid scrolled as far down as a person can, its end margin included; true once there.
inline bool scrolledToEnd(QQuickItem *view)
{
    const qreal end = view->property("originY").toReal() + view->property("contentHeight").toReal()
                      + view->property("bottomMargin").toReal() - view->height();
    view->setProperty("contentY", std::max(end, -view->property("topMargin").toReal()));
    return view->property("atYEnd").toBool();
}

// Whether a shown text under `root` is drawn as `expected`: it lays out as wide as that text set
// plainly in its font. A "&" taken for a shortcut mark is not drawn, and the text narrows.
inline bool drawnAs(QQuickItem *root, const QString &expected)
{
    if (!root || !root->isVisible())
        return false;
    if (root->inherits("QQuickText") && !root->property("text").toString().isEmpty()) {
        const qreal width = QFontMetricsF(root->property("font").value<QFont>()).horizontalAdvance(expected);
        if (std::abs(root->property("contentWidth").toReal() - width) < 1.0)
            return true;
    }
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *c) { return drawnAs(c, expected); });
}

} // namespace tolvane::test
