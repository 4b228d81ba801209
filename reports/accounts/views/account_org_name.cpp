/*
 * Reads the name from the settings file anew on every call, with an empty default.
 */
#include "reports/accounts/views/account_org_name.h"

#include "data/settings/app_globals.h"
#include "platform/profile/profile_file.h"

QString account_org_name()
{
    return profile::get_string(settings_file_path(), QStringLiteral("tongji"),
                               QStringLiteral("org_name"), QString());
}
