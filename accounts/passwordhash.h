#pragma once

#include <QString>

namespace tolvane {

// SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits: the one form in which
// a password is kept on the device.
QString hashPassword(const QString &text);

} // namespace tolvane
