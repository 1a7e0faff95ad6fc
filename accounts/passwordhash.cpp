/*
 * Turns a password into a repeatable digest, so equal texts compare equal.
 */
#include "accounts/passwordhash.h"

#include <QCryptographicHash>

namespace tolvane {

QString hashPassword(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace tolvane
