#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The rights of the signed-in user (current_user.quanxian), checked where a command runs and
// not only by what the ribbon shows.
constexpr quint32 right_user_admin = 0x1;             // 用户管理
constexpr quint32 right_caozuo_jilu = 0x100;          // 操作记录
constexpr quint32 right_change_delete = 0x80000000u;  // 可以修改删除数据

bool user_holds(quint32 bit);

// The refusal shown when the signed-in user lacks the bit.
QString missing_right_text(quint32 bit);

// True when the signed-in user holds the bit; otherwise tells the user why the command does
// not run (application title, OK) and returns false.
bool check_right(quint32 bit, QWidget* owner);
