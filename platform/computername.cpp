/*
 * Gathers the computer's name and, on Windows, its physical memory into a fresh map on each call,
 * leaving out an empty name.
 */
#include "platform/computername.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tolvane {

namespace {

class SystemDeviceInfoSource final : public DeviceInfoSource
{
public:
    QVariantMap deviceInfo() override
    {
        QVariantMap info;
        const QString name = computerName();
        if (!name.isEmpty())
            info.insert(QStringLiteral("computerName"), name);
#ifdef Q_OS_WIN
        MEMORYSTATUSEX memory{};
        // GlobalMemoryStatusEx fails unless dwLength is set first. That failure only omits
        // "memory", while a failed name request throws.
        memory.dwLength = sizeof(memory);
        if (GlobalMemoryStatusEx(&memory))
            info.insert(QStringLiteral("memory"), qulonglong(memory.ullTotalPhys));
#endif
        return info;
    }

private:
    static QString computerName()
    {
#ifdef Q_OS_WIN
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
        // Passed in as the capacity with terminator; on success it holds the length without it, 6
        // for a 6-character name.
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (!GetComputerNameW(buffer, &size))
            throw DeviceInfoError("GetComputerName failed");
        return QString::fromWCharArray(buffer, int(size));
#else
        return QSysInfo::machineHostName();
#endif
    }
};

} // namespace

std::unique_ptr<DeviceInfoSource> makeSystemDeviceInfoSource()
{
    return std::make_unique<SystemDeviceInfoSource>();
}

} // namespace tolvane
