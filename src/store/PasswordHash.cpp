/*
 * Hashes passwords into libsodium's self-describing strings and checks a password against such a
 * string, both at the interactive cost limits; each call first ensures the library initialised,
 * and any failure yields an empty hash or a false check.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace {
bool ready() {
    // The static initialises the library once, on first use, and keeps the outcome for every later
    // call.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}
} // namespace

namespace PasswordHash {

QString hash(const QString& password) {
    if (!ready())
        return {};
    const QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password) {
    if (!ready())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    // An empty text, or one too long for the library's fixed buffer, is refused before libsodium
    // reads it.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(),
                                    static_cast<unsigned long long>(plain.size())) == 0;
}

} // namespace PasswordHash
