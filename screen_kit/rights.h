#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The rights of the signed-in user (current_user.quanxian). Commands and screens ask here,
// where they run, and not only through what the ribbon shows.
constexpr quint32 right_user_admin = 0x1;             // 用户管理
constexpr quint32 right_stock_in = 0x8;               // 物资入库
constexpr quint32 right_caozuo_jilu = 0x100;          // 操作记录
constexpr quint32 right_change_delete = 0x80000000u;  // 可以修改删除数据

// May the signed-in user do what the bit grants?
bool user_holds(quint32 bit);

// The one refusal for every bit: "您没有" + the bit's permission name + "的权限,不能执行此操作!".
QString missing_right_text(quint32 bit);

// True when the signed-in user holds the bit; otherwise shows missing_right_text (application
// title, warning icon, OK) and returns false.
bool check_right(quint32 bit, QWidget* owner);
