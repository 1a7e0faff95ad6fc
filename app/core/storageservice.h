#pragma once

#include "database/settings.h"
#include "platform/credentialstore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tolvane {

class SecureBox;

class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The application's one store of settings and session values: an encrypted box of text keys and
// text values in the application support folder. Its 32-byte key lives in the credential store
// under an entry whose name is derived from a per-device salt kept there too. Both are written
// once, when missing, and never replaced.
class StorageService : public QObject, public Settings
{
    Q_OBJECT

public:
    // supportDir: the application support folder; empty = folders::support()
    explicit StorageService(CredentialStore &credentials, const QString &supportDir = {}, QObject *parent = nullptr);
    ~StorageService() override;

    // Opens the box, creating salt and key on the first start. Throws StorageError when the
    // credential store fails, the stored key is unusable or the box cannot be opened; nothing
    // stored is replaced then.
    void initStorage();
    bool isOpen() const;

    // Nothing when absent, before initStorage succeeded, or on any error.
    std::optional<QString> readValue(const QString &key) override;
    // Never throw; true when the change reached the disk. On false the key keeps its old state.
    bool writeValue(const QString &key, const QString &value) override;
    bool removeValue(const QString &key) override;
    // All of them in one write of the box, or none.
    bool writeValues(const Pairs &values) override;

    // Nine characters, the same on every device.
    static QString appKeyPrefix();
    // Name of the credential entry holding the box key for this salt.
    static QString secureKeyEntryName(const QString &salt);

    static QString boxFileName() { return QStringLiteral("sb"); }
    // Where an unreadable box was moved by initStorage (its settings are lost to this start),
    // empty when none was.
    QString movedAsidePath() const { return movedAside_; }
    QString boxPath() const;

private:
    QString deviceSalt(bool boxExists);
    std::string missingKeyText() const;
    static void removeLeftoverWrites(const QString &dir);
    QString resolvedSupportDir() const;

    CredentialStore &secureStore_;
    QString supportDir_;
    std::unique_ptr<SecureBox> box_;
    QString movedAside_;
};

} // namespace tolvane
