/*
 * Hashes new passwords with libsodium's Argon2id at the interactive cost, and verifies stored
 * hashes in either the Argon2id text form or the "pbkdf2-sha256$iterations$salt$hash" form. Each
 * key derivation passes through Derived, which counts it atomically and records its cost under a
 * mutex, so the counters can be read from any thread. A stored hash that is malformed or asks too
 * much is checked against a hash of random bytes instead, so a refusal costs about as much time as
 * a real check. InitSodium runs before any libsodium call.
 */
#include "server/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <sodium.h>

namespace tallora::server {

namespace {

// Today's cost: libsodium's interactive limits (2 passes, 64 MiB).
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
const char kArgon2idPrefix[] = "$argon2id$";
const char kPbkdf2Prefix[] = "pbkdf2-sha256";

std::atomic<quint64> g_derivations{0};
std::mutex g_costMutex;
PasswordDerivationCost g_lastCost;

void Derived(PasswordDerivationCost cost)
{
    ++g_derivations;
    const std::lock_guard lock(g_costMutex);
    g_lastCost = cost;
}

void InitSodium()
{
    // The static is set once, on the first call; a failed sodium_init is remembered, and every
    // later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

// The memory (KiB) and passes named in an Argon2id hash text; zero when it names none.
PasswordDerivationCost Argon2Cost(const QByteArray& hash)
{
    // "$argon2id$v=19$m=65536,t=2,p=1$..." gives memoryKiB 65536 and passes 2. Any other text
    // gives zeros, which VerifyPassword refuses.
    static const QRegularExpression re(QStringLiteral("^\\$argon2id\\$v=\\d+\\$m=(\\d+),t=(\\d+),p=\\d+\\$"));
    const auto m = re.match(QString::fromLatin1(hash));
    if (!m.hasMatch()) return {};
    return {m.captured(1).toULongLong(), m.captured(2).toULongLong()};
}

QByteArray Pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    // A PBKDF2 derivation counts as a derivation, with a zero cost.
    Derived({});
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, 0);
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(length);
}

} // namespace

QString HashPassword(const QString& password)
{
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    const QByteArray hash(out);
    Derived(Argon2Cost(hash));
    return QString::fromLatin1(hash);
}

quint64 PasswordDerivations() { return g_derivations.load(); }

PasswordDerivationCost LastPasswordDerivationCost()
{
    const std::lock_guard lock(g_costMutex);
    return g_lastCost;
}

bool PasswordNeedsRehash(const QString& storedHash)
{
    InitSodium();
    const QByteArray hash = storedHash.toLatin1();
    if (!hash.startsWith(kArgon2idPrefix)) return true;
    // A nonzero result, meaning other parameters or an unreadable text, asks for a new hash.
    return crypto_pwhash_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) != 0;
}

bool VerifyAgainstNothing(const QString& password)
{
    // A hash of random bytes at today's cost: no typed password is those bytes.
    static const QString dummy = [] {
        InitSodium();
        QByteArray secret(32, 0);
        randombytes_buf(secret.data(), size_t(secret.size()));
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(out, secret.constData(), static_cast<unsigned long long>(secret.size()), kOpsLimit, kMemLimit) != 0)
            throw std::runtime_error("Out of memory while hashing a password");
        return QString::fromLatin1(out);
    }();
    // The result is thrown away: only the time spent matters.
    VerifyPassword(password, dummy);
    return false;
}

bool VerifyPassword(const QString& password, const QString& storedHash)
{
    InitSodium();
    const QByteArray stored = storedHash.toLatin1();
    if (stored.startsWith(kArgon2idPrefix)) {
        const PasswordDerivationCost cost = Argon2Cost(stored);
        // A hash that asks for far more than today's cost is not ours: it is refused at today's.
        if (cost.passes == 0 || cost.memoryKiB == 0 || cost.memoryKiB > 4 * (kMemLimit / 1024) || cost.passes > 16)
            return VerifyAgainstNothing(password);
        const QByteArray utf8 = password.toUtf8();
        const bool ok = crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                                 static_cast<unsigned long long>(utf8.size())) == 0;
        Derived(cost);
        return ok;
    }
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    // "pbkdf2-sha256$100000$c2FsdA==$..." splits into exactly four parts, and the first part must
    // be the prefix.
    if (parts.size() != 4 || parts[0] != QLatin1String(kPbkdf2Prefix)) return VerifyAgainstNothing(password);
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000) return VerifyAgainstNothing(password);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.isEmpty()) return VerifyAgainstNothing(password);
    const QByteArray actual = Pbkdf2(password.toUtf8(), salt, iterations, int(expected.size()));
    // actual has the length of expected, so the constant-time compare covers every byte of both.
    return sodium_memcmp(actual.constData(), expected.constData(), size_t(expected.size())) == 0;
}

QString GeneratePassword(int length)
{
    // The alphabet leaves out l, o, I, O, 0 and 1, leaving 56 characters. sizeof - 1 drops the
    // NUL, so bounded(56) picks an index from 0 to 55.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[gen->bounded(int(sizeof(alphabet) - 1))]);
    return out;
}

} // namespace tallora::server
