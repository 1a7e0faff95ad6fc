/*
 * Turns a map of strings into one sealed file and back. A change goes through serialize, seal and
 * writeWholeFile on a copy of the map, and the copy replaces the live map once all three succeed.
 * open() goes the other way through unseal and deserialize, and a file that fails either step is
 * renamed aside. seal and unseal share the layout constants, so a layout change has to be made in
 * both. open() belongs before the first put: a put on a box not yet loaded writes a file holding
 * just the new keys.
 */
#include "app/core/securebox.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include "platform/savefile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace tolvane {

Q_LOGGING_CATEGORY(lcStorage, "tolvane.storage")

namespace {

// unseal compares these four bytes and the version byte as one block. Raising formatVersion alone
// therefore makes existing files unreadable to open(), which moves them aside.
const QByteArray magic = QByteArrayLiteral("TVSB");
constexpr char formatVersion = 1;
// Has to equal the length of header(): four magic bytes plus one version byte. unseal cuts the
// file by this number, while seal appends whatever header() returns.
constexpr int headerSize = 5;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

// data() detaches a shared array first, so OpenSSL writing through this pointer cannot change
// another copy. The const overload leaves sharing as it is.
unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

QByteArray header()
{
    return magic + QByteArray(1, formatVersion);
}

QByteArray serialize(const QMap<QString, QString> &values)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // The stream version is pinned here and in deserialize, so the bytes stay readable when the
    // application is built with a newer Qt. The two must name the same version.
    stream.setVersion(QDataStream::Qt_6_4);
    stream << values;
    return out;
}

std::optional<QMap<QString, QString>> deserialize(const QByteArray &data)
{
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    QMap<QString, QString> values;
    stream >> values;
    // Bytes left over after the map count as failure too: the data must be exactly one map.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return values;
}

} // namespace

QByteArray secureRandomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    auto *rng = QRandomGenerator::system();
    // The upper limit is excluded, so 256 gives 0 to 255.
    for (int i = 0; i < count; ++i)
        out[i] = char(rng->bounded(256u));
    return out;
}

SecureBox::SecureBox(const QString &path, const QByteArray &key) : path_(path), key_(key)
{
    if (key_.size() != keySize)
        throw SecureBoxError("the box key must be 32 bytes");
    // Gives the box a buffer of its own. On a shared one, the data() call in the destructor would
    // first make a copy and wipe that, leaving the real key bytes in memory.
    key_.detach();
}

SecureBox::~SecureBox()
{
    OPENSSL_cleanse(key_.data(), size_t(key_.size()));
}

// Returns an empty array on failure. A success is never empty, since even an empty text gives 5 +
// 12 + 16 = 33 bytes, so save can rely on isEmpty().
QByteArray SecureBox::seal(const QByteArray &key, const QByteArray &plain)
{
    // OpenSSL takes lengths as int while a QByteArray can be longer; the margin keeps the enlarged
    // output buffer within int as well.
    if (key.size() != keySize || plain.size() > INT_MAX - 64)
        return {};
    const QByteArray nonce = secureRandomBytes(nonceSize);
    const QByteArray aad = header();

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipherText(plain.size() + 16, Qt::Uninitialized);
    QByteArray tag(tagSize, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    // The order matters: cipher first without a key, then the nonce length, then key and nonce.
    // The update with a null output feeds in the header as authenticated data and has to come
    // before the text.
    if (!ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(cipherText), &len, bytes(plain), int(plain.size())) != 1)
        return {};
    // Each update overwrites len, so it now holds the ciphertext count and no longer the header's.
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(cipherText) + total, &len) != 1)
        return {};
    total += len;
    // The tag exists only after the final call has succeeded.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) != 1)
        return {};
    cipherText.resize(total);
    return aad + nonce + cipherText + tag;
}

std::optional<QByteArray> SecureBox::unseal(const QByteArray &key, const QByteArray &sealed)
{
    // Below 33 bytes there is no room for header, nonce and tag, and the ciphertext length
    // computed below would be negative.
    if (key.size() != keySize || sealed.size() < headerSize + nonceSize + tagSize)
        return std::nullopt;
    const QByteArray aad = sealed.left(headerSize);
    if (aad != header())
        return std::nullopt;
    const QByteArray nonce = sealed.mid(headerSize, nonceSize);
    // What lies between nonce and tag: a file of 100 bytes has 100 - 5 - 12 - 16 = 67 bytes of
    // ciphertext, starting at offset 17.
    const QByteArray cipherText = sealed.mid(headerSize + nonceSize, sealed.size() - headerSize - nonceSize - tagSize);
    QByteArray tag = sealed.right(tagSize);

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(cipherText.size() + 16, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipherText), int(cipherText.size())) != 1)
        return std::nullopt;
    total = len;
    // The expected tag must be set before the final call, which compares it with the one computed
    // from header and ciphertext.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) != 1)
        return std::nullopt;
    // The tag is checked here: nothing decrypted is trusted before this succeeds.
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1) {
        // The text is already decrypted at this point though its tag did not match, so it is wiped
        // before the buffer is freed.
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    total += len;
    plain.resize(total);
    return plain;
}

void SecureBox::open()
{
    values_.clear();
    movedAside_.clear();

    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw SecureBoxError(QStringLiteral("cannot read the settings box %1: %2")
                                 .arg(path_, file.errorString()).toStdString());
    const QByteArray sealed = file.readAll();
    // readAll returns whatever it got, so a failed read shows only here. Without this test a
    // partial file would fail to unseal and be moved aside as damaged. The error is taken before
    // close(), which can reset it.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed)
        throw SecureBoxError(QStringLiteral("cannot read the settings box %1").arg(path_).toStdString());

    if (const auto plain = unseal(key_, sealed)) {
        if (auto values = deserialize(*plain)) {
            values_ = std::move(*values);
            return;
        }
    }

    movedAside_ = moveAside();
    qCWarning(lcStorage).noquote() << "The settings box could not be opened with its key; kept as"
                                     << movedAside_ << "and a new box started";
}

QString SecureBox::moveAside()
{
    const QFileInfo info(path_);
    const QString base = info.absoluteDir().filePath(
        info.fileName() + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QString target = base;
    // A name already taken within the same second gets "-1", then "-2", so an earlier kept file
    // stays.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path_, target))
        throw SecureBoxError(QStringLiteral("cannot move the unreadable settings box %1 aside")
                                 .arg(path_).toStdString());
    return target;
}

std::optional<QString> SecureBox::value(const QString &key) const
{
    const auto it = values_.constFind(key);
    // An absent key gives nothing, while a key stored with an empty value gives an empty string.
    if (it == values_.cend())
        return std::nullopt;
    return *it;
}

bool SecureBox::put(const QString &key, const QString &value)
{
    auto next = values_;
    next.insert(key, value);
    if (!save(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool SecureBox::put(const QList<QPair<QString, QString>> &values)
{
    auto next = values_;
    // When a key occurs twice in the list, the later pair wins.
    for (const auto &pair : values)
        next.insert(pair.first, pair.second);
    if (!save(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool SecureBox::remove(const QString &key)
{
    // An absent key is already the wanted state, so this succeeds without writing the file.
    if (!values_.contains(key))
        return true;
    auto next = values_;
    next.remove(key);
    if (!save(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool SecureBox::save(const QMap<QString, QString> &values)
{
    QByteArray plain = serialize(values);
    const QByteArray sealed = seal(key_, plain);
    // Wiped before the result is looked at, so the serialized text is cleared on both outcomes.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    if (sealed.isEmpty()) {
        qCWarning(lcStorage) << "The settings box could not be sealed";
        return false;
    }

    // Sealed or not, the box is the user's alone.
    QString error;
    if (!writeWholeFile(path_, sealed, QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error)) {
        qCWarning(lcStorage).noquote() << "The settings box could not be written:" << error;
        return false;
    }
    return true;
}

} // namespace tolvane
