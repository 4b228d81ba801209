#pragma once

#include "data/dib_image.h"
#include "data/records/jguserinfo.h"
#include "data/settings/jgdb_settings.h"

#include "platform/ado/connection.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class ClarquentDoc;
class work_progress;

// The globals of the data layer; each exists once, for the life of the process. All of them
// are used on the user-interface thread only.

// The connection settings in use: defaults until load_db_settings, then the file's values,
// then what the connection dialog confirmed.
extern jgdb_settings db_settings;
// The one database connection; created by init_app_data, opened by connect_database, never
// closed by the program.
extern std::unique_ptr<ado::connection> db_connection;
// The data-access document; created (and owned) by init_app_data, wired to db_connection.
// Null before init_app_data.
extern ClarquentDoc* data_doc;
// The program's directory, without a trailing separator; set by start-up before anything
// here runs. Every file of the system is named relative to it.
extern QString app_dir;
// The folder of the files that are one account's own (the password file, the names that signed
// in before): app_dir unless start-up names another, because app_dir is a folder shared by the
// users of the machine. Empty means app_dir.
extern QString user_files_dir;
// The signed-in user with the permission word of the user's type; empty until sign-in.
extern jgUserInfo current_user;
// The permission bits in display order, each once; filled by init_app_data.
extern std::vector<quint32> permission_bits;
// The workspace background image; empty until init_app_data loads app_dir + "/bk.jpg".
extern dib_image background_image;
// The workspace gradient, painted while background_image is empty.
extern const QColor workspace_gradient_top;    // RGB(30, 30, 30)
extern const QColor workspace_gradient_bottom; // RGB(40, 40, 90)

// app_dir + "/mervik.ini"; the account's own folder (user_files_dir) + "/pwor.dll".
QString settings_file_path();
QString password_file_path();
QString user_files_folder();

// Creates db_connection (closed) and data_doc (dialect 1), fills permission_bits and loads
// background_image (a missing image leaves it empty). Calling it again starts all of these
// afresh. Returns 1.
int init_app_data();

// Reads section [ado] of the settings file into db_settings, the current values serving as
// defaults, and the password from the password file (empty when the file is missing or not a
// valid password file). Returns 0 only when the password file exists but cannot be read.
int load_db_settings();

// Writes provider, server, data_base_name and user_name of db_settings to section [ado] (the
// password never goes there) and replaces the password file, each only when what it holds
// differs, so a folder shared by several accounts keeps its files as they were. Returns 0 when
// the password file cannot be written.
int save_db_settings();

// The connection string of the settings: the SQL Server form when data_base_name is set, the
// file-database form otherwise. Every value is quoted where it needs it, so a ';' or quote in a
// value cannot add keys.
QString build_connection_string(const jgdb_settings& settings);

// Opens db_connection with db_settings (a relative database file is found in app_dir; an open
// connection is closed first). On success sets data_doc's dialect: 1 when data_base_name is set,
// 0 otherwise. Returns 1 when the connection is open, else 0 with the dialect left as it was;
// a database error is swallowed, nothing is shown.
int connect_database();
// The failure of the last connect_database that returned 0 (what the user is told of it).
ado::database_error last_connect_failure();

// The two keys that screens keep in the settings file. The readers return current when the key
// is missing; save_auto_ruku returns false when the file could not be written.
int load_auto_ruku(int current = 0);
bool save_auto_ruku(int flag);
int load_jiesuanri(int current = 31);
// false when the settings file could not be written.
bool save_jiesuanri(int day);
// The organisation name that heads report and sheet titles: key org_name of section [tongji],
// empty when it is not set.
QString load_org_name();

// Brings the schema of the open database up to date (start-up only): result_ok, or the text
// saying why the book cannot be worked with. While it runs, `tick` (when given) is asked now
// and then, also inside a long statement, so a window stays alive; false stops the upgrade,
// the step under way left undone.
QString run_schema_upgrade(const std::function<bool()>& tick = {});

// The data layer's part of start-up: init_app_data, load_db_settings, then connect until it
// works; after every failed attempt explain_failure runs first, when given: true when it has
// told the user why the settings' database cannot be used, and start-up ends there (false, no
// further message, no file written). Then ask_settings runs (the connection dialog: true when
// the user confirmed new settings, which are then in db_settings). When it returns false the
// user is told that the program will close, no file is written, and the result is false. Once
// connected: save_db_settings, run_schema_upgrade (asking upgrade_tick), and the result is
// true; or, when the upgrade says the book cannot be worked with, explain_failure runs (the
// upgrade's first write may be what finds the disk full) and, when it told nothing, that text
// is shown under "启动失败"; the result is false. While the upgrade waits for a lock another
// program holds on a server book (another start under way, a client's open transaction), it
// reports to the progress upgrade_lock_wait makes (ClarquentDoc::set_lock_wait), whose 取消
// refuses the start with the book as it was.
bool start_data_layer(const std::function<bool()>& ask_settings,
                      const std::function<bool()>& explain_failure = {},
                      const std::function<bool()>& upgrade_tick = {},
                      const std::function<std::unique_ptr<work_progress>()>& upgrade_lock_wait = {});
