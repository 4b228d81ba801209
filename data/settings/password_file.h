#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The database password file. The password is kept scrambled, never in plain text: a random
// nonce, the UTF-8 text XORed with a keystream derived from the nonce, and a check code, so the
// same password never gives the same file and a damaged file is recognised. The scrambling key
// is the program's own: this hides the password from a casual look, and the file's mode
// (owner read/write only) keeps other accounts out.

// The file content for a password.
QByteArray scramble_password(const QString& password);
// The password of a file content; nullopt when it is not a valid scrambled password.
std::optional<QString> unscramble_password(const QByteArray& content);

enum class password_read { ok, missing, unreadable };

// Reads the password into password: empty when the file is missing or its content is not a
// valid scrambled password (both count as read). unreadable: the file exists but could not be
// read; password is then empty too.
password_read read_password_file(const QString& path, QString& password);

// Whether the file holds this password as a valid scrambled content and is private (no access
// for group or others): a file that does needs no rewrite.
bool password_file_holds(const QString& path, const QString& password);

// Replaces the file atomically, mode 0600. False when it cannot be written.
bool write_password_file(const QString& path, const QString& password);
