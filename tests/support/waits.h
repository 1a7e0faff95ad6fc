#pragma once

// The waits of the controller tests. A controller's load and write run as database requests and
// their answers come through the event loop, so a test waits for them as a page would.

#include "app/controls/status.h"
#include "database/appdatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

namespace tolvane::test {

// Until a controller's load has ended, in success or failure.
template<class C>
[[nodiscard]] bool settled(const C &c)
{
    return QTest::qWaitFor([&] { return c.status() != St::loading; });
}

// Until a controller's write has been answered (done or failed; a form that closes on its answer
// may be gone then), then until the requests queued meanwhile (the reloads of the open pages
// showing its tables) have run, so that the test may read the database itself (rule 1 of
// database/databasethread.h). Their answers still wait in the event loop: settled() takes them.
template<class C>
[[nodiscard]] bool written(AppDatabase &db, const C &c)
{
    const QPointer<const QObject> alive(&c);
    const bool answered = QTest::qWaitFor([&] { return !alive || !c.writing(); });
    db.waitForRequests();
    return answered;
}

// Until every request made so far has run and its answer has been taken here (a read that fills
// a form, say). Answers that make new requests (a reload) do not wait for those.
inline void answered(AppDatabase &db)
{
    db.waitForRequests();
    QCoreApplication::sendPostedEvents(&db.lifetime());
}

} // namespace tolvane::test
