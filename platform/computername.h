#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

namespace tolvane {

// The platform refused to describe the computer.
class DeviceInfoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The computer's own description, as the operating system gives it.
class DeviceInfoSource
{
public:
    virtual ~DeviceInfoSource() = default;
    // "computerName" (absent when the platform has none) and "memory" (bytes, when known).
    // Throws DeviceInfoError when the platform request fails.
    virtual QVariantMap deviceInfo() = 0;
};

// Windows: the NetBIOS computer name; elsewhere the host name.
std::unique_ptr<DeviceInfoSource> makeSystemDeviceInfoSource();

} // namespace tolvane
