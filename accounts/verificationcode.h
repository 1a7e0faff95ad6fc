#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// The logic of the five one-character boxes of the verification code: the focus moves box to
// box, a paste spreads over the boxes, and a full row reports the code.
class VerificationCode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList boxes READ boxes NOTIFY boxesChanged)
    // The box that should hold the focus; -1 once the focus is released.
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY focusIndexChanged)

public:
    static constexpr int length = 5;

    explicit VerificationCode(QObject *parent = nullptr);

    QStringList boxes() const { return boxes_; }
    int focusIndex() const { return focusIndex_; }

    // The whole text of box `index` after the user changed it.
    Q_INVOKABLE void boxEdited(int index, const QString &text);
    // The user put the focus on a box.
    Q_INVOKABLE void focusBox(int index);

signals:
    void boxesChanged();
    void focusIndexChanged();
    // Each time all five boxes hold a character after a change.
    void completed(const QString &code);

private:
    void setFocusIndex(int index);

    QStringList boxes_;
    int focusIndex_ = 0;
};

} // namespace tolvane
