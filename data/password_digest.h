#pragma once

#include <QString>

// Password digests as stored in user_info.mima: salted Argon2id strings (libsodium's
// crypto_pwhash_str with its interactive limits). A password is taken exactly as typed, as its
// UTF-16 code units up to the first zero unit: case, blanks and every unit count, and the empty
// password is a valid password.

// A fresh digest (new random salt each call), so two digests of one password differ. Returns
// an empty text only when the hashing library cannot run (out of memory).
QString digest_password(const QString& password);

// True when digest was made from password. A digest that is empty, malformed or not an
// Argon2id string verifies nothing.
bool verify_password(const QString& password, const QString& digest);
