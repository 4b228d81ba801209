#pragma once

#include <QString>

// The organisation name that heads the account reports: key org_name of section [tongji] in
// the settings file, empty when it is not set. Read at each computation, so a changed setting
// shows at the next 统计.
QString account_org_name();
