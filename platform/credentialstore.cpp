/*
 * Turns QtKeychain's asynchronous jobs into blocking read, write and remove calls. Each call
 * builds its own job for the service, prepares it, runs it to the end and only then looks at its
 * error. A missing entry is a normal outcome for read and remove; other errors become a
 * CredentialStoreError.
 */
#include "platform/credentialstore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace tolvane {

namespace {

class SystemCredentialStore final : public CredentialStore
{
public:
    explicit SystemCredentialStore(const QString &service) : service_(service) {}

    std::optional<QString> read(const QString &entry) override
    {
        QKeychain::ReadPasswordJob job(service_);
        prepare(job, entry);
        run(job);
        // Tested before throwOnError(), which would turn a missing entry into an exception.
        if (job.error() == QKeychain::EntryNotFound)
            return std::nullopt;
        throwOnError(job);
        return job.textData();
    }

    void write(const QString &entry, const QString &value) override
    {
        QKeychain::WritePasswordJob job(service_);
        prepare(job, entry);
        job.setTextData(value);
        run(job);
        throwOnError(job);
    }

    void remove(const QString &entry) override
    {
        QKeychain::DeletePasswordJob job(service_);
        prepare(job, entry);
        run(job);
        // Removing an absent entry counts as done, so a repeated remove succeeds.
        if (job.error() == QKeychain::EntryNotFound)
            return;
        throwOnError(job);
    }

private:
    static void prepare(QKeychain::Job &job, const QString &entry)
    {
        // The jobs live on the stack; the plain-text fallback would put secrets in a settings file.
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(entry);
    }

    // Blocks the caller in a nested event loop. Timers and queued calls still run meanwhile, so
    // other code on this thread can execute before it returns; user input is held back.
    static void run(QKeychain::Job &job)
    {
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        job.start();
        // A backend may finish inside start(); the loop must not wait for a signal already gone.
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    static void throwOnError(const QKeychain::Job &job)
    {
        if (job.error() == QKeychain::NoError)
            return;
        QString message = job.errorString();
        // Without a text from the backend the numeric code stands in, so code 3 gives "credential
        // store error 3".
        if (message.isEmpty())
            message = QStringLiteral("credential store error %1").arg(int(job.error()));
        throw CredentialStoreError(message.toStdString());
    }

    QString service_;
};

} // namespace

std::unique_ptr<CredentialStore> makeSystemCredentialStore(const QString &service)
{
    return std::make_unique<SystemCredentialStore>(service);
}

} // namespace tolvane
