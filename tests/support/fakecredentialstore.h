#pragma once

#include "platform/credentialstore.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace tolvane {

// In-memory credential store for unit tests. It records the entry names written, in order, and
// can be made unreachable, when every call throws as the real store does without a service.
class FakeCredentialStore : public CredentialStore
{
public:
    std::optional<QString> read(const QString &entry) override;
    void write(const QString &entry, const QString &value) override;
    void remove(const QString &entry) override;

    void setUnreachable(bool unreachable) { unreachable_ = unreachable; }
    // Sets an entry without recording a write, as if an earlier run had stored it.
    void preset(const QString &entry, const QString &value) { entries_.insert(entry, value); }

    const QMap<QString, QString> &entries() const { return entries_; }
    const QStringList &writes() const { return writes_; }
    void clearWrites() { writes_.clear(); }

private:
    void checkReachable() const;

    QMap<QString, QString> entries_;
    QStringList writes_;
    bool unreachable_ = false;
};

} // namespace tolvane
