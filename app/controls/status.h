#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// Kept in a namespace of its own so that Q_NAMESPACE does not claim all of tolvane's
// meta-object (other headers may want their own).
namespace status_meta {
Q_NAMESPACE

// Request and load status of every controller.
enum class St {
    none,
    loading,
    success,
    failure,
    offlinefailure,
    serverfailure,
    serverException,
    alreadyRegistered,
};
Q_ENUM_NS(St)
} // namespace status_meta

using St = status_meta::St;

// QML reaches enum values only when they start with a capital, so QML gets the values of St
// under their own names from this singleton: St.loading. A controller's St property reads
// as the same number.
class StValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(St)
    QML_SINGLETON
    Q_PROPERTY(int none READ none CONSTANT)
    Q_PROPERTY(int loading READ loading CONSTANT)
    Q_PROPERTY(int success READ success CONSTANT)
    Q_PROPERTY(int failure READ failure CONSTANT)
    Q_PROPERTY(int offlinefailure READ offlinefailure CONSTANT)
    Q_PROPERTY(int serverfailure READ serverfailure CONSTANT)
    Q_PROPERTY(int serverException READ serverException CONSTANT)
    Q_PROPERTY(int alreadyRegistered READ alreadyRegistered CONSTANT)
public:
    using QObject::QObject;
    static constexpr int of(St s) { return int(s); }
    int none() const { return of(St::none); }
    int loading() const { return of(St::loading); }
    int success() const { return of(St::success); }
    int failure() const { return of(St::failure); }
    int offlinefailure() const { return of(St::offlinefailure); }
    int serverfailure() const { return of(St::serverfailure); }
    int serverException() const { return of(St::serverException); }
    int alreadyRegistered() const { return of(St::alreadyRegistered); }
};

} // namespace tolvane
