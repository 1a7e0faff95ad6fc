#pragma once

// What the account tests share: the local account service over HTTPS on 127.0.0.1 with a
// throw-away certificate, a client that trusts it, a connectivity probe whose answer the test
// picks, and an in-memory settings box.

#include "accounts/apiclient.h"
#include "accountservice.h"
#include "tests/accounts/accountrig.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/memorysettings.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

namespace tolvane::test {

class FakeProbe : public ConnectivityProbe
{
public:
    explicit FakeProbe(Answer answer = Answer::Online) : answer_(answer) {}
    void check(std::function<void(Answer)> done) override
    {
        ++(*calls);
        const Answer answer = answer_;
        QTimer::singleShot(0, [done, answer] { done(answer); });
    }
    Answer answer_;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

// The service, started once per test function by the test's init().
class ServiceFixture
{
public:
    // The certificate is made once per process: openssl is slow to make keys.
    static const accountservice::Certificate &certificate()
    {
        static QTemporaryDir folder;
        static std::optional<accountservice::Certificate> made = accountservice::makeCertificate(folder.path());
        if (!made)
            qFatal("openssl could not make the test certificate");
        return *made;
    }

    ServiceFixture()
    {
        service = std::make_unique<accountservice::AccountService>();
        port = service->start(certificate());
        if (port == 0)
            qFatal("the test account service could not listen on 127.0.0.1");
    }

    ApiClientSettings clientSettings(int timeoutMs = 5000) const
    {
        ApiClientSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.probeHost = QStringLiteral("127.0.0.1");
        s.timeoutMs = timeoutMs;
        s.extraCaCertificates = {certificate().certificate};
        return s;
    }

    std::unique_ptr<ApiClient> client(ConnectivityProbe::Answer answer = ConnectivityProbe::Answer::Online,
                                      int timeoutMs = 5000)
    {
        auto fake = std::make_unique<FakeProbe>(answer);
        probeCalls = fake->calls;
        return std::make_unique<ApiClient>(clientSettings(timeoutMs), std::move(fake));
    }

    std::unique_ptr<accountservice::AccountService> service;
    quint16 port = 0;
    std::shared_ptr<int> probeCalls;
};

// Everything a controller needs, recording what it did: a computer named "SHOP-PC" in Spanish,
// version 1.2.3.
struct ControllerRig : AccountRig
{
    ControllerRig() : AccountRig(QStringLiteral("es"), QStringLiteral("1.2.3")) {}

    // The services over `database` (one of the rig's own when none is given).
    Services &services(AppDatabase *database)
    {
        if (!database) {
            if (!ownDatabase)
                ownDatabase = std::make_unique<TestDatabase>();
            database = &ownDatabase->db();
        }
        Services &made = with(*database, *settings).add<CredentialStore>(secure);
        if (api)
            made.add<ApiClient>(*api);
        return made;
    }

    ApiClient *api = nullptr;
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    FakeCredentialStore secure;
    std::unique_ptr<TestDatabase> ownDatabase;
};

} // namespace tolvane::test
