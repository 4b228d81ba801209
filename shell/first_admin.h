#pragma once

#include <QString>
#include <QtGlobal>

class ClarquentDoc;

// The user type of the first administrator.
QString first_admin_type_name(); // "系统管理员"

// Every bit of permission_bits (filled by init_app_data) in one word.
quint32 full_permission_word();

// Creates the first administrator: the type first_admin_type_name() with every permission bit
// (an existing type of that name is given every bit) and the user of that type with the
// digest of password. Returns result_ok or the data layer's message; a refused user leaves the
// type in place, so trying again works.
QString create_first_admin(ClarquentDoc& doc, const QString& name, const QString& password);
