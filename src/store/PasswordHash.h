#pragma once

#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's self-describing string form).
namespace PasswordHash {

// Empty on failure (out of memory).
QString hash(const QString& password);
// Exact, case-sensitive: true only when the password is the one the hash was made from.
bool verify(const QString& storedHash, const QString& password);

} // namespace PasswordHash
