#pragma once
#include <QString>

namespace tallora::server {

// Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
QString HashPassword(const QString& password, int iterations = 120000);
// Compares in constant time; false for a malformed stored hash.
bool VerifyPassword(const QString& password, const QString& storedHash);
// A random password of the given length for first-run accounts.
QString GeneratePassword(int length = 14);

} // namespace tallora::server
