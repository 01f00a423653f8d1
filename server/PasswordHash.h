#pragma once
#include <QString>

namespace tallora::server {

// Passwords are kept only as salted slow hashes. New and changed passwords get Argon2id
// (libsodium's crypto_pwhash_str, its own "$argon2id$v=19$m=...,t=...,p=1$salt$hash" text) at the
// interactive cost: 2 passes over 64 MiB, well under a tenth of a second on a desktop. Hashes of
// the earlier scheme, "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>", still verify;
// PasswordNeedsRehash tells the caller to store a new hash once such a password has verified.
QString HashPassword(const QString& password);
// Compares in constant time; false for a malformed stored hash, which costs as much time as a
// well-formed one.
bool VerifyPassword(const QString& password, const QString& storedHash);
// True when a stored hash is not Argon2id at today's cost (an older scheme, or other parameters).
bool PasswordNeedsRehash(const QString& storedHash);
// Spends the time of one verification at today's cost and answers false: the login of a user id
// that does not exist takes as long as that of one that does.
bool VerifyAgainstNothing(const QString& password);

// What the key derivations have cost so far: how many have run (each verification and each hash
// runs one), and the Argon2id memory (KiB) and passes of the last one (0 for a PBKDF2 one).
struct PasswordDerivationCost {
    quint64 memoryKiB = 0;
    quint64 passes = 0;
    friend bool operator==(const PasswordDerivationCost&, const PasswordDerivationCost&) = default;
};
quint64 PasswordDerivations();
PasswordDerivationCost LastPasswordDerivationCost();

// A random password of the given length for first-run accounts.
QString GeneratePassword(int length = 14);

} // namespace tallora::server
