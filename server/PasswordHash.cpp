#include "server/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>

namespace tallora::server {

namespace {

constexpr int kDefaultIterations = 120000;
std::atomic<quint64> g_derivations{0};

QByteArray Pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    ++g_derivations;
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

QByteArray RandomBytes(int n)
{
    QByteArray b(n, 0);
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i) b[i] = char(gen->bounded(256));
    return b;
}

} // namespace

QString HashPassword(const QString& password, int iterations)
{
    const QByteArray salt = RandomBytes(16);
    const QByteArray hash = Pbkdf2(password.toUtf8(), salt, iterations, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

quint64 PasswordDerivations() { return g_derivations.load(); }

bool VerifyAgainstNothing(const QString& password)
{
    // Random bytes in the stored form at the default cost: no password derives to them.
    static const QString dummy = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                     .arg(QString::number(kDefaultIterations), QString::fromLatin1(RandomBytes(16).toBase64()),
                                          QString::fromLatin1(RandomBytes(32).toBase64()));
    VerifyPassword(password, dummy);
    return false;
}

bool VerifyPassword(const QString& password, const QString& storedHash)
{
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return VerifyAgainstNothing(password);
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000) return VerifyAgainstNothing(password);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.isEmpty()) return VerifyAgainstNothing(password);
    const QByteArray actual = Pbkdf2(password.toUtf8(), salt, iterations, int(expected.size()));
    unsigned char diff = 0;
    for (int i = 0; i < expected.size(); ++i) diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

QString GeneratePassword(int length)
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[gen->bounded(int(sizeof(alphabet) - 1))]);
    return out;
}

} // namespace tallora::server
