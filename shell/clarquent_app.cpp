/*
 * Runs the program's start-up as a chain of steps, each of which shows its own message and returns
 * false so the caller ends the program; the single-instance lock comes first and the main frame
 * last. The order carries the rules: folders and the hanzi table are checked before the data layer
 * starts, the first administrator is made before the sign-in, and the frame is built from the
 * signed-in user's permission word. app_dir, user_files_dir, data_doc and current_user are names
 * outside the class, shared with the data layer. exit_instance, which the destructor runs as well,
 * closes the frame before releasing the lock.
 */
#include "shell/clarquent_app.h"

#include "data/clarquent_doc.h"
#include "data/hanzi_table.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/first_admin_dlg.h"
#include "shell/file_book_check.h"
#include "shell/first_start.h"
#include "shell/instance_lock.h"
#include "shell/main_frame.h"
#include "shell/sql_text_dlg.h"
#include "shell/user_denglu_dlg.h"

#include "screen_kit/book_wait.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/progress_dialog.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

ClarquentApp::ClarquentApp(app_environment env) : m_env(std::move(env)) {}

ClarquentApp::~ClarquentApp()
{
    exit_instance();
}

bool ClarquentApp::init_instance()
{
    m_lock = std::make_unique<instance_lock>(m_env.lock_dir);
    // When another instance holds the lock, it is dropped at once, so this instance keeps nothing
    // of it.
    if (!m_lock->acquire()) {
        m_lock.reset();
        ui::show_message(QStringLiteral("本软件已经运行了."), QStringLiteral("启动失败"),
                         ui::icon_exclamation);
        return false;
    }

    // An empty schema path means the folder is used as it is found; otherwise the folder's
    // settings and book are laid out before anything reads them.
    if (!m_env.first_start_schema.isEmpty()) {
        // A folder that could not be laid out holds no settings: nothing to ask a server for.
        const write_failure failed = lay_out_first_start(m_env.app_dir, m_env.first_start_schema);
        if (failed.failed()) {
            ui::show_message(first_start_failure_text(failed), QStringLiteral("启动失败"),
                             ui::icon_exclamation);
            return false;
        }
    }
    app_dir = m_env.app_dir;
    user_files_dir = m_env.user_files_dir;
    // errno is cleared so that the value read after mkpath is this call's own; the message names
    // the nearest folder that exists, since the missing one cannot be named as the cause.
    errno = 0;
    if (!user_files_dir.isEmpty() && !QDir().mkpath(user_files_dir)) {
        const int error = errno;
        const QString parent = nearest_existing_folder(user_files_dir);
        ui::show_message(first_start_failure_text(
                             {parent, true, fault_of_failed_write(parent, error, {}), {}}),
                         QStringLiteral("启动失败"), ui::icon_exclamation);
        return false;
    }

    // A folder this user may not read hides every file in it, the hanzi table's too: named first.
    if (const write_failure unreadable = program_folder_problem(app_dir); unreadable.failed()) {
        ui::show_message(file_book_failure_text(unreadable), QStringLiteral("启动失败"),
                         ui::icon_exclamation);
        return false;
    }

    // Before anyone signs in, so a broken installation is told before it is used.
    if (!load_installed_hanzi_table())
        return false;
    // Returns true only after showing why the file book cannot be used, and false when
    // file_book_problem finds nothing; open_failed is passed as true, so the book's content is
    // checked as well.
    const auto explain_failure = [this] {
        const write_failure problem = file_book_problem(app_dir, db_settings, true);
        if (!problem.failed())
            return false;
        ui::show_message(file_book_failure_text(problem), QStringLiteral("启动失败"),
                         ui::icon_exclamation);
        return true;
    };
    // A long upgrade (an older book's large table made again) shows that it works: the dialog
    // is made at the first word from the upgrade, and shows once it has run half a second.
    std::optional<progress_dialog> upgrading;
    // The dialog is made only on the first tick, so a start with no upgrade never makes one; each
    // tick returns go_on's answer.
    const auto upgrade_tick = [&upgrading] {
        if (!upgrading)
            upgrading.emplace(nullptr, QStringLiteral("正在升级数据库,请稍候..."));
        return upgrading->go_on();
    };
    const bool started =
        start_data_layer(ask_connection_settings, explain_failure, upgrade_tick, book_lock_wait());
    // Destroys the progress dialog, if one was made, before later steps show their own dialogs.
    upgrading.reset();
    if (!started)
        return false;
    wait_with_window_alive(*data_doc);

    // The sign-in needs at least one user, so an empty user table is filled first.
    if (!ensure_first_admin())
        return false;

    {
        // The braces end the sign-in dialog before the main frame is made.
        user_denglu_dlg sign_in;
        if (sign_in.do_modal() != ui::id_ok)
            return false;
    }

    m_frame = std::make_unique<CMainFrame>(look_profile(m_env.profile_path), current_user.quanxian,
                                           *data_doc);
    m_frame->show_at_start();
    return true;
}

bool ClarquentApp::load_installed_hanzi_table()
{
    // When the load fails, the file is looked at to name the cause: a missing file is checked
    // before an unreadable one, and a file that exists and can be read is reported as damaged.
    const QString& path = m_env.hanzi_table_path;
    if (load_hanzi_table(path))
        return true;
    const QFileInfo file(path);
    const write_fault fault = !file.exists()       ? write_fault::missing
                              : !file.isReadable() ? write_fault::not_readable
                                                   : write_fault::damaged;
    ui::show_message(write_failure_text(QStringLiteral("初始化汉字库失败!"), {path, false, fault, {}}),
                     QStringLiteral("初始化失败"), ui::icon_error);
    return false;
}

bool ClarquentApp::ensure_first_admin()
{
    // A read error shows the data layer's own text; any existing user means nothing more is
    // needed, and only an empty table opens the dialog.
    std::vector<jgUserInfo> users;
    const QString result = data_doc->load_user_info(users);
    if (result != result_ok) {
        ui::show_message(result, QStringLiteral("启动失败"), ui::icon_exclamation);
        return false;
    }
    if (!users.empty())
        return true;
    first_admin_dlg dlg(*data_doc);
    return dlg.do_modal() == ui::id_ok;
}

int ClarquentApp::exit_instance()
{
    // The frame is closed before the lock is released, so the lock is still held while the frame
    // shuts down. A second call, such as the destructor's after an explicit one, finds both
    // pointers null and does nothing.
    m_frame.reset();
    m_lock.reset();
    return 0;
}
