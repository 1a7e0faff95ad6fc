#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvane {

// A paged list's rows-per-page count, observed by its table: 10 at first, 25 or 50 by choice.
// Not kept in the settings: a new list starts again at 10.
class RowsPerPage : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    using QObject::QObject;
    int value() const { return value_; }
    // A count of 0 or less is no choice and changes nothing; answers whether it was taken.
    bool set(int rows);

signals:
    void valueChanged();

private:
    int value_ = 10;
};

std::unique_ptr<RowsPerPage> newRowsPerPage();
// The counts a list offers.
const QList<int> &rowsPerPageChoices();

} // namespace tolvane
