#pragma once

#include <QString>
#include <QtGlobal>

// The permission bit "可以修改删除数据": changes and deletions of records.
constexpr quint32 right_change_delete = 0x80000000u;

// Whether the signed-in user (current_user) holds right_change_delete.
bool user_may_change();

// Shown when a user without right_change_delete runs a change or a deletion on a screen that
// keeps those buttons for every user.
QString no_change_right_text();
