#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tolvane {

Q_DECLARE_LOGGING_CATEGORY(lcStorage)

class SecureBoxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// `count` bytes from the system's secure random source, each uniform over 0..255.
QByteArray secureRandomBytes(int count);

// One file holding every key and value of the settings box, sealed with AES-256-GCM.
//
// File: "TVSB", a format byte, a 12-byte nonce, the ciphertext, the 16-byte tag; the first five
// bytes are authenticated too. A fresh nonce seals every save, and a save replaces the whole file
// atomically, so the file on disk is always one complete, authenticated state. The whole map is
// kept in memory; a change reaches memory only after it reached the disk.
class SecureBox
{
public:
    static constexpr int keySize = 32;

    // `key` must be exactly keySize bytes; throws SecureBoxError otherwise.
    SecureBox(const QString &path, const QByteArray &key);
    ~SecureBox();
    SecureBox(const SecureBox &) = delete;
    SecureBox &operator=(const SecureBox &) = delete;

    // Loads the file; a missing file is an empty box. A file this key cannot open (another key,
    // tampering, damage) is never overwritten: it is renamed aside with the time in its name and
    // an empty box starts. Throws SecureBoxError when the file cannot be read or moved aside.
    void open();

    std::optional<QString> value(const QString &key) const;
    // Both return whether the new state reached the disk; on false nothing changed.
    bool put(const QString &key, const QString &value);
    // Several keys in one write of the file.
    bool put(const QList<QPair<QString, QString>> &values);
    bool remove(const QString &key);

    // Where an unreadable file was moved by open(), empty when none was.
    QString movedAsidePath() const { return movedAside_; }

    static QByteArray seal(const QByteArray &key, const QByteArray &plain);
    // Nothing when the data was not sealed under this key or was changed since.
    static std::optional<QByteArray> unseal(const QByteArray &key, const QByteArray &sealed);

private:
    bool save(const QMap<QString, QString> &values);
    QString moveAside();

    QString path_;
    QByteArray key_;
    QMap<QString, QString> values_;
    QString movedAside_;
};

} // namespace tolvane
