#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// The point of sale's fixed delays, one place for the controller, the pages and the tests that
// wait on them.
class PosTiming : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int ticketSheetDelay READ ticketSheetDelay CONSTANT)

public:
    using QObject::QObject;

    // From a confirmed payment to the ticket sheet.
    static constexpr int ticketSheetDelayMs = 300;

    int ticketSheetDelay() const { return ticketSheetDelayMs; }
};

} // namespace tolvane
