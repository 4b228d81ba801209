#pragma once

#include <QString>

// The organisation name that heads the ledgers and forms: key org_name of section [tongji] in
// the settings file, empty when it is not set. Read at each build, so a changed setting shows
// at the next 统计.
QString org_name();
