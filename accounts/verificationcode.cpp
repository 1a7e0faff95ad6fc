#include "accounts/verificationcode.h"

namespace tolvane {

VerificationCode::VerificationCode(QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < length; ++i)
        boxes_.append(QString());
}

void VerificationCode::setFocusIndex(int index)
{
    if (focusIndex_ == index)
        return;
    focusIndex_ = index;
    emit focusIndexChanged();
}

void VerificationCode::focusBox(int index)
{
    if (index >= 0 && index < length)
        setFocusIndex(index);
}

void VerificationCode::boxEdited(int index, const QString &text)
{
    if (index < 0 || index >= length)
        return;
    if (text.isEmpty()) {
        boxes_[index].clear();
        emit boxesChanged();
        if (index > 0)
            setFocusIndex(index - 1);
        return;   // a row with an empty box is never complete
    }
    // One character is typing; more is a paste, spread from this box onwards.
    const QString characters = text.left(length);
    int next = index;
    for (const QChar c : characters) {
        if (next >= length)
            break;
        boxes_[next++] = QString(c);
    }
    emit boxesChanged();
    setFocusIndex(next >= length ? -1 : next);

    for (const QString &box : boxes_) {
        if (box.isEmpty())
            return;
    }
    emit completed(boxes_.join(QString()));
}

} // namespace tolvane
