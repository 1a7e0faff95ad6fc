#pragma once

// Every file we write goes through QSaveFile and ends here. On Qt 6.4 QSaveFile::commit() can
// answer true when its last flush failed (a full disk), which renames an empty or cut file over
// the old one; so the data is flushed and checked first, and a failed write is cancelled, which
// keeps the old file. Header-only: the data layer, which links nothing of ours, uses it too.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace tolvane {

// Flushes, checks and commits an open QSaveFile; false (old file kept) when anything failed.
inline bool commitChecked(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();   // discards the temporary file
        return false;
    }
    return file.commit();
}

// Writes the whole of `path` (its folder made when missing) from `fill`, which is handed the
// open file and answers false when it could not write all. Nothing replaces the old file unless
// `fill` answered true and the write was complete; an exception from `fill` leaves the old file
// too (and goes on). `error` gets the reason of a failed write.
inline bool writeWholeFileFrom(const QString &path, const std::function<bool(QFileDevice &)> &fill,
                               QString *error = nullptr)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);   // discards its temporary file when left uncommitted
    const bool written = file.open(QIODevice::WriteOnly) && fill(file) && file.error() == QFileDevice::NoError;
    if (!written) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!commitChecked(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Writes `bytes` as the whole of `path` (its folder made when missing). `permissions` other than
// the default are set before anything is written. False when the file could not be written in
// full; the old file is then as it was. `error` gets the reason.
inline bool writeWholeFile(const QString &path, const QByteArray &bytes,
                           QFileDevice::Permissions permissions = {}, QString *error = nullptr)
{
    return writeWholeFileFrom(
        path,
        [&](QFileDevice &file) {
            return (permissions == QFileDevice::Permissions() || file.setPermissions(permissions))
                   && file.write(bytes) == bytes.size();
        },
        error);
}

// Copies `from` to `to` in chunks through QSaveFile (an existing `to` is replaced only by a
// complete copy). False when `from` cannot be read or `to` cannot be written in full; `error`
// then says which and why.
inline bool copyWholeFile(const QString &from, const QString &to,
                          QFileDevice::Permissions permissions = {}, QString *error = nullptr)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    QDir().mkpath(QFileInfo(to).absolutePath());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)
        || (permissions != QFileDevice::Permissions() && !target.setPermissions(permissions)))
        return fail(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            target.commit();
            return fail(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
        }
        if (target.write(chunk) != chunk.size())
            break;
    }
    if (target.error() != QFileDevice::NoError) {
        const QString why = target.errorString();
        target.cancelWriting();
        target.commit();
        return fail(QStringLiteral("cannot write %1: %2").arg(to, why));
    }
    if (!commitChecked(target))
        return fail(QStringLiteral("cannot write %1: %2").arg(to, target.errorString()));
    return true;
}

} // namespace tolvane
