#pragma once

#include <QString>

#include <cstdint>

// One user (table user_info), and the signed-in user. quanxian has no column of its own: it is
// copied from the user's type at sign-in.
struct jgUserInfo {
    QString name;
    QString mima; // the stored password digest, never the password
    unsigned quanxian = 0;
    QString leibie; // name of the user's type
    // The row's key (its id; on the file database its rowid): a change or delete finds the
    // row by it.
    std::int64_t id = -1;
};
