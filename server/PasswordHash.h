#pragma once
#include <QString>

namespace tallora::server {

// Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
QString HashPassword(const QString& password, int iterations = 120000);
// Compares in constant time; false for a malformed stored hash, which costs as much time as a
// well-formed one.
bool VerifyPassword(const QString& password, const QString& storedHash);
// Spends the time of one verification and answers false: the login of a user id that does not
// exist takes as long as that of one that does.
bool VerifyAgainstNothing(const QString& password);
// The number of key derivations run so far (each verification runs one).
quint64 PasswordDerivations();
// A random password of the given length for first-run accounts.
QString GeneratePassword(int length = 14);

} // namespace tallora::server
