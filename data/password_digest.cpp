/*
 * Makes and checks Argon2id password strings through libsodium, handing the library each
 * password's UTF-16 code units as bytes. Both calls first make sure sodium_init has run;
 * verify_password also screens the stored text's prefix and length before libsodium reads it.
 */
#include "data/password_digest.h"

#include <QByteArray>

#include <sodium.h>

namespace {

bool sodium_ready()
{
    // A function-local static, so sodium_init runs once on first use and a failure is remembered.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The code units as little-endian bytes, so every unit counts, NUL and unpaired surrogates
// included: a password is never checked by a part of it.
QByteArray password_bytes(const QString& password)
{
    QByteArray bytes;
    // Two bytes a unit, low byte first: "A" gives 41 00.
    bytes.reserve(password.size() * 2);
    for (const QChar c : password) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

} // namespace

QString digest_password(const QString& password)
{
    if (!sodium_ready())
        return {};
    const QByteArray bytes = password_bytes(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify_password(const QString& password, const QString& digest)
{
    if (!sodium_ready() || !digest.startsWith(QLatin1String("$argon2id$")))
        return false;
    const QByteArray stored = digest.toLatin1();
    // The text crypto_pwhash_str writes, with its terminating zero, fits crypto_pwhash_STRBYTES,
    // so a stored text that long or longer is refused before verification.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = password_bytes(password);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
