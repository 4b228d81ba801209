/*
 * Turns a password into a self-checking scrambled byte string and back, and reads, checks and
 * atomically writes the owner-only file that holds it. The content is the magic, a fresh random
 * nonce, the UTF-8 text XORed with a keystream built from the program key and the nonce, and a
 * check code over all of that. Reading verifies the length, the magic and the code before
 * unscrambling, so damaged content yields no password rather than a wrong one.
 */
#include "data/settings/password_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

const QByteArray magic("PWOR\x01", 5);
constexpr int nonce_size = 16;
constexpr int tag_size = 16;

const QByteArray& program_key()
{
    static const QByteArray key = QCryptographicHash::hash(
        QByteArrayLiteral("storeroom/pwor/scramble-key/v1"), QCryptographicHash::Sha256);
    return key;
}

// SHA-256 in counter mode over key and nonce: a keystream as long as the text.
QByteArray keystream(const QByteArray& nonce, qsizetype length)
{
    QByteArray stream;
    // Each 32-byte SHA-256 block hashes the key, the nonce and a big-endian block counter; a
    // 40-byte text takes two blocks, truncated to 40.
    for (quint32 counter = 0; stream.size() < length; ++counter) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(program_key());
        h.addData(nonce);
        const char block[4] = {char(counter >> 24), char(counter >> 16), char(counter >> 8),
                               char(counter)};
        h.addData(QByteArrayView(block, 4));
        stream += h.result();
    }
    stream.truncate(length);
    return stream;
}

// An HMAC-SHA-256 over the magic, the nonce and the scrambled text, cut to its first 16 bytes.
QByteArray check_code(const QByteArray& head_and_body)
{
    return QMessageAuthenticationCode::hash(head_and_body, program_key(), QCryptographicHash::Sha256)
        .left(tag_size);
}

QByteArray xor_with(QByteArray data, const QByteArray& stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    return data;
}

} // namespace

QByteArray scramble_password(const QString& password)
{
    QByteArray nonce(nonce_size, '\0');
    QRandomGenerator::system()->generate(nonce.begin(), nonce.end());
    const QByteArray plain = password.toUtf8();
    // A 3-byte password gives 5 + 16 + 3 + 16 = 40 bytes of content.
    const QByteArray body = magic + nonce + xor_with(plain, keystream(nonce, plain.size()));
    return body + check_code(body);
}

std::optional<QString> unscramble_password(const QByteArray& content)
{
    // At least 37 bytes: magic, nonce and tag around an empty text, which is how an empty password
    // is stored.
    if (content.size() < magic.size() + nonce_size + tag_size || !content.startsWith(magic))
        return std::nullopt;
    const QByteArray body = content.left(content.size() - tag_size);
    if (check_code(body) != content.right(tag_size))
        return std::nullopt;
    const QByteArray nonce = body.mid(magic.size(), nonce_size);
    const QByteArray scrambled = body.mid(magic.size() + nonce_size);
    return QString::fromUtf8(xor_with(scrambled, keystream(nonce, scrambled.size())));
}

password_read read_password_file(const QString& path, QString& password)
{
    password.clear();
    QFile file(path);
    if (!file.exists())
        return password_read::missing;
    // Only a file that exists but cannot be opened or read gives unreadable, which
    // load_db_settings reports as 0.
    if (!file.open(QIODevice::ReadOnly))
        return password_read::unreadable;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return password_read::unreadable;
    password = unscramble_password(content).value_or(QString());
    return password_read::ok;
}

bool password_file_holds(const QString& path, const QString& password)
{
    QFile file(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any group or other permission bit makes the file count as not holding the password, so the
    // next save rewrites it with owner-only mode.
    if (!file.open(QIODevice::ReadOnly) || (file.permissions() & others))
        return false;
    const std::optional<QString> stored = unscramble_password(file.readAll());
    return stored && *stored == password;
}

bool write_password_file(const QString& path, const QString& password)
{
    const QByteArray content = scramble_password(password);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set on the temporary file before anything is written, so the password is never readable
    // by others, even briefly; the rename keeps the mode.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    // commit puts the temporary file in place of path only now; until then the old file stays
    // whole.
    return file.commit();
}
