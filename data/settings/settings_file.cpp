/*
 * Reads and writes the program's settings file: the ado section's connection fields, the password
 * through the password file, and single values of the caigou and tongji sections. Each load passes
 * the current value as the default, so a missing key leaves that value unchanged.
 */
#include "data/settings/app_globals.h"
#include "data/settings/password_file.h"

#include "platform/profile/profile_file.h"

namespace {

const QString section_ado = QStringLiteral("ado");
const QString section_caigou = QStringLiteral("caigou");
const QString section_tongji = QStringLiteral("tongji");

// Pairs a key name with a pointer to the QString member it fills, so one loop serves both load and
// save.
struct ado_key {
    const char16_t* name;
    QString jgdb_settings::*field;
};

// The password is not among them: it lives in the password file only.
const ado_key ado_keys[] = {
    {u"provider", &jgdb_settings::provider},
    {u"server", &jgdb_settings::server},
    {u"data_base_name", &jgdb_settings::data_base_name},
    {u"user_name", &jgdb_settings::user_name},
};

} // namespace

int load_db_settings()
{
    const QString ini = settings_file_path();
    for (const ado_key& key : ado_keys) {
        QString& field = db_settings.*key.field;
        field = profile::get_string(ini, section_ado, QString::fromUtf16(key.name), field);
    }
    // 1 also for a missing file or invalid content, both of which leave the password empty; 0 only
    // when the file exists but cannot be read.
    return read_password_file(password_file_path(), db_settings.password) ==
                   password_read::unreadable
               ? 0
               : 1;
}

int save_db_settings()
{
    const QString ini = settings_file_path();
    for (const ado_key& key : ado_keys)
        profile::write_string(ini, section_ado, QString::fromUtf16(key.name),
                              db_settings.*key.field);
    // Each write scrambles anew, so the file is compared by the password it holds.
    if (password_file_holds(password_file_path(), db_settings.password))
        return 1;
    // A rewrite happens only when the stored password differs or the file is not private; 0 when
    // that rewrite fails.
    return write_password_file(password_file_path(), db_settings.password) ? 1 : 0;
}

int load_auto_ruku(int current)
{
    return profile::get_int(settings_file_path(), section_caigou, QStringLiteral("auto_ruku"),
                            current);
}

bool save_auto_ruku(int flag)
{
    return profile::write_int(settings_file_path(), section_caigou, QStringLiteral("auto_ruku"), flag);
}

int load_jiesuanri(int current)
{
    return profile::get_int(settings_file_path(), section_tongji, QStringLiteral("jiesuanri"),
                            current);
}

bool save_jiesuanri(int day)
{
    return profile::write_int(settings_file_path(), section_tongji, QStringLiteral("jiesuanri"), day);
}

QString load_org_name()
{
    return profile::get_string(settings_file_path(), section_tongji, QStringLiteral("org_name"));
}
