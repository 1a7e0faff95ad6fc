/*
 * Answers account calls over HTTPS from accounts held in memory, and can be told to hang, drop or
 * script the answer for a given file. start() sets the certificate and listens; handleRequest()
 * then records each request, applies the behaviour set for its file, and otherwise passes form
 * posts to answerForm() and legal texts to answerPrivacy(). Accounts, codes and behaviours are
 * shared between these handlers and the public methods. With a data file set, save() writes the
 * accounts and load() reads them back; codes, recorded requests and the token key live only as
 * long as the object.
 */
#include "accountservice.h"

#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

namespace tolvane::accountservice {

namespace {

// handleRequest() sorts requests by these two prefixes: a path under the first has its body
// decoded as a form, one under the second is looked up as a text. The comparison is
// case-sensitive.
const QString apiPrefix = QStringLiteral("/Tolvane/api/v1/auth/");
const QString legalPrefix = QStringLiteral("/legal/");

// `count` must be a multiple of 4: the generator fills whole 32-bit words, so 16 gives 4 words and
// 32 gives 8, and a remainder would stay uninitialised.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// answerForm() sends its refusals for known files with HTTP 200, so a client must read "status" in
// the body to tell them from a success.
QByteArray refusal(const QString &message)
{
    return json({{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), message}});
}

// application/x-www-form-urlencoded: "+" is a space, everything else percent-decoded.
QList<std::pair<QString, QString>> decodeForm(const QByteArray &body)
{
    QList<std::pair<QString, QString>> fields;
    // split() on an empty body would still give one empty piece, and so a field with an empty
    // name.
    if (body.isEmpty())
        return fields;
    // The body is cut at "&" and "=" before decoding, so an encoded separator stays inside its
    // value. "+" also goes first, so that an encoded plus survives: "a=1%2B2+3&b" gives a = "1+2
    // 3" and b = "".
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const int eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}

// The form JSON Web Tokens use: "-" and "_" in place of "+" and "/", and no "=" padding.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

// The first of several fields with the same name wins. A missing field and an empty one both give
// an empty string; fieldNames() tells them apart.
QString RecordedRequest::field(const QString &name) const
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

QStringList RecordedRequest::fieldNames() const
{
    QStringList names;
    for (const auto &entry : fields)
        names << entry.first;
    return names;
}

// Expects cert.pem and key.pem in `folder`, the names makeCertificate() writes. Nothing is
// returned unless both files open and both parse, the key as RSA.
std::optional<Certificate> loadCertificate(const QString &folder)
{
    Certificate c;
    c.certificatePath = QDir(folder).filePath(QStringLiteral("cert.pem"));
    c.keyPath = QDir(folder).filePath(QStringLiteral("key.pem"));
    QFile certFile(c.certificatePath);
    QFile keyFile(c.keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    c.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    c.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    if (c.certificate.isNull() || c.key.isNull())
        return std::nullopt;
    return c;
}

// Runs the openssl command, which must be on the PATH, and reads the result back through
// loadCertificate(), so a pair that does not parse counts as a failure too. The certificate signs
// itself and lasts 2 days; existing files in `folder` are replaced.
std::optional<Certificate> makeCertificate(const QString &folder)
{
    QDir().mkpath(folder);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), QDir(folder).filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), QDir(folder).filePath(QStringLiteral("cert.pem"))});
    // waitForFinished() is also false when openssl could not be started, so a missing program ends
    // here as well as one that runs past 60 seconds.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return std::nullopt;
    QFile::setPermissions(QDir(folder).filePath(QStringLiteral("key.pem")), QFile::ReadOwner | QFile::WriteOwner);
    return loadCertificate(folder);
}

// The signing key is drawn anew for each object and never saved, so a token from one run does not
// verify against the key of the next, even with the same data file. The sales reps and privacy
// texts are defaults that the setters replace.
AccountService::AccountService(QObject *parent)
    : QAbstractHttpServer(parent)
    , tokenKey_(randomBytes(32))
{
    salesReps_ = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("Ana Ruiz")}},
        QJsonObject{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("Omar Haddad")}},
    };
    privacyTexts_.insert(QStringLiteral("en"), QStringLiteral("Privacy policy\n\nWe keep your shop's account data only to run your account."));
    privacyTexts_.insert(QStringLiteral("es"), QStringLiteral("Política de privacidad\n\nGuardamos los datos de su cuenta solo para gestionarla."));
    privacyTexts_.insert(QStringLiteral("fr"), QStringLiteral("Politique de confidentialité\n\nNous gardons les données de votre compte pour le gérer."));
}

AccountService::~AccountService() = default;

// Returns the port listened on, or 0 on failure. sslSetup() has to come before listen(), which
// makes an HTTPS server only when a certificate is already set.
quint16 AccountService::start(const Certificate &certificate, const QHostAddress &address, quint16 port)
{
    certificate_ = certificate;
    address_ = address;
    sslSetup(certificate.certificate, certificate.key);
    const QList<QTcpServer *> existing = servers();
    // After stop() the closed server is still in servers(), so it is opened again on the port of
    // the first start and `port` is not used. Clients that remember the address can thus
    // reconnect. A server still listening is left as it is.
    if (!existing.isEmpty()) {
        QTcpServer *server = existing.first();
        if (!server->isListening() && !server->listen(address_, port_))
            return 0;
        return port_;
    }
    port_ = listen(address, port);
    return port_;
}

// Closes the servers without removing them; start() relies on finding them again.
void AccountService::stop()
{
    for (QTcpServer *server : servers())
        server->close();
}

// Loads at once, so accounts in an existing file replace those in memory. If the file cannot be
// opened, the accounts stay, and the next save() writes them to `path`.
bool AccountService::setDataFile(const QString &path)
{
    dataFile_ = path;
    load();
    return true;
}

// Changes only the behaviour: a status and body given earlier by script() are kept, and setting
// Scripted again brings them back.
void AccountService::setBehaviour(const QString &file, Behaviour behaviour)
{
    behaviours_[file].behaviour = behaviour;
}

void AccountService::script(const QString &file, int status, const QByteArray &body, const QByteArray &contentType)
{
    behaviours_[file] = Scripted{Behaviour::Scripted, status, body, contentType};
}

void AccountService::resetBehaviours()
{
    behaviours_.clear();
}

void AccountService::setSalesReps(const QJsonArray &reps)
{
    salesReps_ = reps;
}

void AccountService::setPrivacyText(const QString &languageCode, const QString &text)
{
    privacyTexts_.insert(languageCode, text);
}

// Changing the 10000 rounds or the 32-byte length would make every digest in an existing data file
// fail to match, since neither number is stored with the account.
QByteArray AccountService::digestOf(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 10000, 32);
}

// Does not look for an account with the same e-mail; signin.php does that before calling. With
// two, findByEmail() would find the earlier one.
qint64 AccountService::addAccount(const QString &name, const QString &email, const QString &password)
{
    Account account;
    account.id = nextId_++;
    account.name = name;
    account.email = email;
    account.salt = randomBytes(16);
    account.digest = digestOf(password, account.salt);
    accounts_.append(account);
    save();
    return account.id;
}

bool AccountService::hasAccount(const QString &email) const
{
    return findByEmail(email) != nullptr;
}

bool AccountService::passwordMatches(const QString &email, const QString &password) const
{
    const Account *account = findByEmail(email);
    return account && digestOf(password, account->salt) == account->digest;
}

// Reads the code without using it up, so check_verification_code.php still accepts it afterwards.
std::optional<QString> AccountService::pendingCode(const QString &email) const
{
    const auto it = codes_.constFind(email);
    if (it == codes_.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<RecordedRequest> AccountService::lastRequest(const QString &file) const
{
    // Searched from the newest back, as requests are appended in order of arrival.
    for (auto it = requests_.crbegin(); it != requests_.crend(); ++it) {
        if (it->file() == file)
            return *it;
    }
    return std::nullopt;
}

// The match is exact, including case. The pointer leads into accounts_, so it must not be kept
// across an append or a load(). Null when there is no such account.
AccountService::Account *AccountService::findByEmail(const QString &email)
{
    for (Account &account : accounts_) {
        if (account.email == email)
            return &account;
    }
    return nullptr;
}

const AccountService::Account *AccountService::findByEmail(const QString &email) const
{
    return const_cast<AccountService *>(this)->findByEmail(email);
}

// Compares as text, because the id arrives as a form field: "7" matches account 7, while "07" or "
// 7" matches none.
AccountService::Account *AccountService::findById(const QString &id)
{
    for (Account &account : accounts_) {
        if (QString::number(account.id) == id)
            return &account;
    }
    return nullptr;
}

// A JSON Web Token: header and payload in base64Url(), joined by a dot, then an HMAC-SHA256 over
// exactly that joined text. `sub` is the account id as a string, `exp` the current time in seconds
// plus tokenLifetime_.
QString AccountService::makeToken(const Account &account) const
{
    const QByteArray header = base64Url(json({{QStringLiteral("alg"), QStringLiteral("HS256")},
                                              {QStringLiteral("typ"), QStringLiteral("JWT")}}));
    const qint64 exp = QDateTime::currentSecsSinceEpoch() + tokenLifetime_;
    const QByteArray payload = base64Url(json({{QStringLiteral("sub"), QString::number(account.id)},
                                               {QStringLiteral("exp"), exp}}));
    const QByteArray signingInput = header + '.' + payload;
    const QByteArray signature = QMessageAuthenticationCode::hash(signingInput, tokenKey_, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + base64Url(signature));
}

// Picks the endpoint by file name, and each one checks its fields before it touches any state.
// Expected failures are refusals with status 200; only an unknown file gives 404.
AccountService::Answer AccountService::answerForm(const QString &file, const RecordedRequest &request)
{
    // Gives the message for the first absent name, or nothing when all are there. A field sent
    // empty counts as present.
    auto required = [&](std::initializer_list<const char *> names) -> std::optional<QString> {
        for (const char *name : names) {
            if (!request.fieldNames().contains(QLatin1String(name)))
                return QStringLiteral("Missing field ") + QLatin1String(name);
        }
        return std::nullopt;
    };
    auto success = [](QJsonObject object) {
        object.insert(QStringLiteral("status"), QStringLiteral("success"));
        return Answer{200, json(object)};
    };

    if (file == QLatin1String("sales_rep.php"))
        return success({{QStringLiteral("data"), salesReps_}});

    if (file == QLatin1String("get_verification_code.php")) {
        if (auto missing = required({"email", "lang"}))
            return {200, refusal(*missing)};
        const QString email = request.field(QStringLiteral("email"));
        if (!findByEmail(email))
            return {200, refusal(QStringLiteral("Wrong email"))};
        // Always five digits, padded with zeros: 42 becomes "00042". A new request replaces the
        // earlier code for that e-mail.
        const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000), 5, 10, QLatin1Char('0'));
        codes_.insert(email, code);
        if (printCodes_)
            QTextStream(stdout) << "Verification code for " << email << ": " << code << Qt::endl;
        return success({});
    }

    if (file == QLatin1String("check_verification_code.php")) {
        if (auto missing = required({"email", "lang", "code"}))
            return {200, refusal(*missing)};
        const QString email = request.field(QStringLiteral("email"));
        Account *account = findByEmail(email);
        // contains() is needed beside the comparison: with no code pending, value() gives an empty
        // string, which an empty "code" field would equal. A wrong code leaves the pending one in
        // place.
        if (!account || codes_.value(email) != request.field(QStringLiteral("code")) || !codes_.contains(email))
            return {200, refusal(QStringLiteral("Wrong code"))};
        // The code works once. What it earns is the account's resetAllowed, which
        // reset_password.php asks for and save() does not write.
        codes_.remove(email);
        account->resetAllowed = true;
        return success({{QStringLiteral("user_id"), QString::number(account->id)}});
    }

    if (file == QLatin1String("login.php")) {
        if (auto missing = required({"email", "password", "device_id"}))
            return {200, refusal(*missing)};
        Account *account = findByEmail(request.field(QStringLiteral("email")));
        if (!account)
            return {200, refusal(QStringLiteral("Wrong email"))};
        if (digestOf(request.field(QStringLiteral("password")), account->salt) != account->digest)
            return {200, refusal(QStringLiteral("Wrong password"))};
        // Only the device of the latest login is kept. The answer's user_id is a JSON number here,
        // but a string in check_verification_code.php.
        account->deviceId = request.field(QStringLiteral("device_id"));
        save();
        return success({{QStringLiteral("jwt"), makeToken(*account)},
                        {QStringLiteral("user_id"), account->id},
                        {QStringLiteral("name"), account->name}});
    }

    if (file == QLatin1String("reset_password.php")) {
        if (auto missing = required({"user_id", "password"}))
            return {200, refusal(*missing)};
        Account *account = findById(request.field(QStringLiteral("user_id")));
        if (!account)
            return {200, refusal(QStringLiteral("User not found"))};
        // Only after a checked code: the user id alone must not be enough to take an account.
        if (!account->resetAllowed)
            return {200, refusal(QStringLiteral("Verification code not checked"))};
        // One checked code pays for one reset; the next needs a new code. The salt is renewed
        // together with the digest, and both must be saved as a pair.
        account->resetAllowed = false;
        account->salt = randomBytes(16);
        account->digest = digestOf(request.field(QStringLiteral("password")), account->salt);
        save();
        return success({});
    }

    // Registers a new account. An e-mail already in use gets its own status, "already_registered",
    // rather than "error", and no message.
    if (file == QLatin1String("signin.php")) {
        if (auto missing = required({"name", "email", "password", "phone", "company", "sales_rep", "deviceId", "lang"}))
            return {200, refusal(*missing)};
        const QString email = request.field(QStringLiteral("email"));
        if (findByEmail(email))
            return {200, json({{QStringLiteral("status"), QStringLiteral("already_registered")}})};
        const qint64 id = addAccount(request.field(QStringLiteral("name")), email, request.field(QStringLiteral("password")));
        // Looked up after addAccount() has appended it, so it is found and the reference stays
        // valid through the lines below. addAccount() saved only name, e-mail and password digest,
        // hence the second save().
        Account &account = *findById(QString::number(id));
        account.phone = request.field(QStringLiteral("phone"));
        account.company = request.field(QStringLiteral("company"));
        account.salesRep = request.field(QStringLiteral("sales_rep"));
        account.deviceId = request.field(QStringLiteral("deviceId"));
        account.lang = request.field(QStringLiteral("lang"));
        save();
        return success({{QStringLiteral("jwt"), makeToken(account)}, {QStringLiteral("user_id"), account.id}});
    }

    return {404, refusal(QStringLiteral("Unknown endpoint"))};
}

AccountService::Answer AccountService::answerPrivacy(const QString &file) const
{
    static const QString prefix = QStringLiteral("tolvane_");
    static const QString suffix = QStringLiteral(".txt");
    if (file.startsWith(prefix) && file.endsWith(suffix)) {
        // What stands between prefix and suffix is the language code: "tolvane_en.txt" has 14
        // characters, less 8 and 4 leaves the 2 of "en". A code without a text falls through to
        // the 404.
        const QString code = file.mid(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (privacyTexts_.contains(code))
            return {200, privacyTexts_.value(code).toUtf8(), "text/plain; charset=utf-8"};
    }
    return {404, "Not found", "text/plain"};
}

// True means the request is dealt with, even if nothing was written; false makes Qt call
// missingHandler().
bool AccountService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: recorded.method = "GET"; break;
    case QHttpServerRequest::Method::Post: recorded.method = "POST"; break;
    default: recorded.method = "OTHER"; break;
    }
    recorded.path = request.url().path();
    recorded.body = request.body();
    recorded.headers = request.headers();
    const bool isForm = recorded.path.startsWith(apiPrefix);
    const bool isLegal = recorded.path.startsWith(legalPrefix);
    if (isForm)
        recorded.fields = decodeForm(recorded.body);
    // Recorded before any behaviour is applied, so lastRequest() also finds requests that were
    // hung, dropped or not routed.
    requests_.append(recorded);

    const QString file = recorded.file();
    const Scripted how = behaviours_.value(file);
    if (how.behaviour == Behaviour::Hang)
        return true;   // the connection stays open and nothing is ever written
    if (how.behaviour == Behaviour::Drop) {
        socket->abort();
        return true;
    }

    Answer answer;
    // A script comes before the routing, so it answers whatever the method or path prefix, and
    // answerForm() does not run: no account or code changes.
    if (how.behaviour == Behaviour::Scripted) {
        answer = {how.status, how.body, how.contentType};
    } else if (isForm) {
        answer = request.method() == QHttpServerRequest::Method::Post
                     ? answerForm(file, recorded)
                     : Answer{405, refusal(QStringLiteral("POST only"))};
    } else if (isLegal && request.method() == QHttpServerRequest::Method::Get) {
        answer = answerPrivacy(file);
    } else {
        return false;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(answer.body, {{"Content-Type", answer.contentType}},
                    static_cast<QHttpServerResponder::StatusCode>(answer.status));
    return true;
}

void AccountService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write("Not found", {{"Content-Type", "text/plain"}}, QHttpServerResponder::StatusCode::NotFound);
}

// Does nothing without a data file. Salt and digest are raw bytes, so they go into the JSON as
// base64; load() must read the same keys.
void AccountService::save() const
{
    if (dataFile_.isEmpty())
        return;
    QJsonArray list;
    for (const Account &a : accounts_) {
        list.append(QJsonObject{
            {QStringLiteral("id"), a.id},
            {QStringLiteral("name"), a.name},
            {QStringLiteral("email"), a.email},
            {QStringLiteral("salt"), QString::fromLatin1(a.salt.toBase64())},
            {QStringLiteral("digest"), QString::fromLatin1(a.digest.toBase64())},
            {QStringLiteral("phone"), a.phone},
            {QStringLiteral("company"), a.company},
            {QStringLiteral("sales_rep"), a.salesRep},
            {QStringLiteral("device_id"), a.deviceId},
            {QStringLiteral("lang"), a.lang},
        });
    }
    writeWholeFile(dataFile_, QJsonDocument(QJsonObject{{QStringLiteral("accounts"), list}}).toJson());
}

void AccountService::load()
{
    QFile file(dataFile_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("accounts")).toArray();
    // Cleared only once the file has been opened and read, so a file that cannot be opened keeps
    // the accounts in memory.
    accounts_.clear();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        Account a;
        a.id = o.value(QStringLiteral("id")).toInteger();
        a.name = o.value(QStringLiteral("name")).toString();
        a.email = o.value(QStringLiteral("email")).toString();
        a.salt = QByteArray::fromBase64(o.value(QStringLiteral("salt")).toString().toLatin1());
        a.digest = QByteArray::fromBase64(o.value(QStringLiteral("digest")).toString().toLatin1());
        a.phone = o.value(QStringLiteral("phone")).toString();
        a.company = o.value(QStringLiteral("company")).toString();
        a.salesRep = o.value(QStringLiteral("sales_rep")).toString();
        a.deviceId = o.value(QStringLiteral("device_id")).toString();
        a.lang = o.value(QStringLiteral("lang")).toString();
        accounts_.append(a);
        // Keeps new ids above every loaded one: after ids 1 and 7 the next is 8. It never goes
        // down, so ids already given out by this object are not reused.
        nextId_ = std::max(nextId_, a.id + 1);
    }
}

} // namespace tolvane::accountservice
