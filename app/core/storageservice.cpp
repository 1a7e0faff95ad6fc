/*
 * Keeps the settings in a SecureBox whose key lives in the platform's credential store.
 * initStorage comes first: it reads or makes the salt, derives from it the name of the key's
 * entry, reads or makes the key and opens the box. Until that succeeds box_ is null, reads give
 * nothing, and writes and removals return false. Start-up failures leave as StorageError, while
 * the later reads and writes catch exceptions and answer through their return value.
 */
#include "app/core/storageservice.h"

#include "platform/folders.h"

#include "app/core/securebox.h"
#include "app/core/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <openssl/crypto.h>

namespace tolvane {

namespace {

// Nothing secret: it only keeps our entry names apart from other programs' in the store.
constexpr char16_t prefixCodes[] = {0x74, 0x6f, 0x6c, 0x76, 0x2e, 0x62, 0x6f, 0x78, 0x31};

// Turns the store's own exception into StorageError, the type initStorage reports with. A missing
// entry is no error and comes back as nothing.
std::optional<QString> readEntry(CredentialStore &store, const QString &entry)
{
    try {
        return store.read(entry);
    } catch (const CredentialStoreError &e) {
        throw StorageError(std::string("cannot read the credential store: ") + e.what());
    }
}

void writeEntry(CredentialStore &store, const QString &entry, const QString &value)
{
    try {
        store.write(entry, value);
    } catch (const CredentialStoreError &e) {
        throw StorageError(std::string("cannot write the credential store: ") + e.what());
    }
}

} // namespace

StorageService::StorageService(CredentialStore &credentials, const QString &supportDir, QObject *parent)
    : QObject(parent), secureStore_(credentials), supportDir_(supportDir)
{
}

StorageService::~StorageService() = default;

QString StorageService::appKeyPrefix()
{
    QString prefix;
    for (const char16_t code : prefixCodes)
        prefix.append(QChar(code));
    return prefix;
}

QString StorageService::secureKeyEntryName(const QString &salt)
{
    // The same salt leads to the same entry at each start. A change to prefix, separator or
    // encoding would look for another entry, and an existing box would no longer find its key.
    const QString joined = appKeyPrefix() + QLatin1Char(':') + salt;
    return QString::fromLatin1(joined.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

QString StorageService::resolvedSupportDir() const
{
    if (!supportDir_.isEmpty())
        return supportDir_;
    return folders::support();
}

QString StorageService::boxPath() const
{
    const QString dir = resolvedSupportDir();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(boxFileName());
}

QString StorageService::deviceSalt(bool boxExists)
{
    if (auto salt = readEntry(secureStore_, credentialEntries::deviceSalt))
        return *salt;
    if (boxExists)
        throw StorageError(missingKeyText());
    const QString salt = QString::fromLatin1(secureRandomBytes(32).toBase64(QByteArray::Base64UrlEncoding));
    // Stored before it is used: if this write throws, no key has yet been filed under a salt that
    // would be lost.
    writeEntry(secureStore_, credentialEntries::deviceSalt, salt);
    return salt;
}

void StorageService::initStorage()
{
    // A second call after success does nothing. After a failure box_ is still null, so a new call
    // runs all the steps again and reuses a salt or key already stored.
    if (box_)
        return;

    const QString dir = resolvedSupportDir();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        throw StorageError("cannot resolve the application support folder");
    // Done before the box opens, while this object has no write of its own under way.
    removeLeftoverWrites(dir);

    // A box already there means salt and key were made before: when the store does not show
    // them (a locked keyring, a dismissed prompt) this is no first start, and new ones would
    // make the box unreadable.
    const bool boxExists = QFileInfo::exists(QDir(dir).filePath(boxFileName()));
    const QString entryName = secureKeyEntryName(deviceSalt(boxExists));

    QByteArray boxKey;
    if (const auto stored = readEntry(secureStore_, entryName)) {
        // The key is in the standard base64 alphabet, matching the toBase64() call below, unlike
        // the salt and the entry name, which use the URL form.
        auto decoded = QByteArray::fromBase64Encoding(stored->toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw StorageError("the stored settings key is not valid base64");
        boxKey = std::move(*decoded);
    } else if (boxExists) {
        throw StorageError(missingKeyText());
    } else {
        boxKey = secureRandomBytes(SecureBox::keySize);
        // The key reaches the credential store before any file is sealed with it; if this write
        // throws, no box exists that nothing can open.
        writeEntry(secureStore_, entryName, QString::fromLatin1(boxKey.toBase64()));
    }

    // SecureBox keeps a detached copy, so this one can be wiped on leaving, including when a throw
    // below ends the method.
    const auto wipeKey = qScopeGuard([&] { OPENSSL_cleanse(boxKey.data(), size_t(boxKey.size())); });
    if (boxKey.size() != SecureBox::keySize)
        throw StorageError("the stored settings key is not 32 bytes long");

    try {
        auto box = std::make_unique<SecureBox>(QDir(dir).filePath(boxFileName()), boxKey);
        box->open();
        movedAside_ = box->movedAsidePath();
        // Assigned last, so a box whose open() threw is dropped and never seen by the read and
        // write methods.
        box_ = std::move(box);
    } catch (const SecureBoxError &e) {
        throw StorageError(e.what());
    }
}

std::string StorageService::missingKeyText() const
{
    return QStringLiteral("the settings file %1 exists but the credential store does not show its key "
                          "(is the keyring locked?)")
        .arg(QDir::toNativeSeparators(boxPath()))
        .toStdString();
}

void StorageService::removeLeftoverWrites(const QString &dir)
{
    // A write killed half-way leaves its temporary file beside the box ("sb.AbC123"); the box
    // itself was never touched.
    static const QRegularExpression temporary(QStringLiteral("^sb\\.[A-Za-z0-9]{6}$"));
    const QDir folder(dir);
    // The wildcard only narrows the list; the pattern then asks for exactly six letters or digits
    // after the dot. A file moved aside has a longer ending with a hyphen and is kept.
    for (const QString &name : folder.entryList({QStringLiteral("sb.*")}, QDir::Files | QDir::Hidden)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

bool StorageService::isOpen() const
{
    return box_ != nullptr;
}

std::optional<QString> StorageService::readValue(const QString &key)
{
    // To the caller a box not yet open looks the same as a missing key, so a reader's default
    // applies in both cases.
    if (!box_)
        return std::nullopt;
    try {
        return box_->value(key);
    } catch (...) {
        return std::nullopt;
    }
}

bool StorageService::writeValue(const QString &key, const QString &value)
{
    if (!box_) {
        qCWarning(lcStorage).noquote() << "Settings box not open; not written:" << key;
        return false;
    }
    // A false from put and an exception both fall through to the warning below, which names the
    // key but not the value.
    try {
        if (box_->put(key, value))
            return true;
    } catch (...) {
    }
    qCWarning(lcStorage).noquote() << "Setting not written:" << key;
    return false;
}

bool StorageService::writeValues(const Pairs &values)
{
    if (!box_) {
        qCWarning(lcStorage).noquote() << "Settings box not open; not written:" << values.size() << "keys";
        return false;
    }
    try {
        // The pairs go into one save, so either all of them are stored or none is.
        if (box_->put(values))
            return true;
    } catch (...) {
    }
    qCWarning(lcStorage).noquote() << "Settings not written:" << values.size() << "keys";
    return false;
}

bool StorageService::removeValue(const QString &key)
{
    if (!box_) {
        qCWarning(lcStorage).noquote() << "Settings box not open; not removed:" << key;
        return false;
    }
    try {
        // Also true for a key that was not there.
        if (box_->remove(key))
            return true;
    } catch (...) {
    }
    qCWarning(lcStorage).noquote() << "Setting not removed:" << key;
    return false;
}

} // namespace tolvane
