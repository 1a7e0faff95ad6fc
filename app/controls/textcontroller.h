#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// The text behind a field, owned by a form controller and outliving the field. The fields
// read and write controller.text, so a field never breaks a binding of its owner; any object
// with a string "text" property serves too.
class TextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    using QObject::QObject;
    QString text() const { return text_; }
    void setText(const QString &text)
    {
        if (text == text_)
            return;
        text_ = text;
        emit textChanged();
    }
    Q_INVOKABLE void clear() { setText(QString()); }

signals:
    void textChanged();

private:
    QString text_;
};

} // namespace tolvane
