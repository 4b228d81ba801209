#include "shell/clarquent_app.h"

#include "data/clarquent_doc.h"
#include "data/hanzi_table.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"
#include "shell/first_admin_dlg.h"
#include "shell/first_start.h"
#include "shell/instance_lock.h"
#include "shell/main_frame.h"
#include "shell/sql_text_dlg.h"
#include "shell/user_denglu_dlg.h"

#include "screen_kit/book_wait.h"

#include "platform/ui/message_sink.h"
#include "platform/ui/modal_runner.h"

ClarquentApp::ClarquentApp(app_environment env) : m_env(std::move(env)) {}

ClarquentApp::~ClarquentApp()
{
    exit_instance();
}

bool ClarquentApp::init_instance()
{
    m_lock = std::make_unique<instance_lock>(m_env.lock_dir);
    if (!m_lock->acquire()) {
        m_lock.reset();
        ui::show_message(QStringLiteral("本软件已经运行了."), QStringLiteral("启动失败"),
                         ui::icon_exclamation);
        return false;
    }

    if (!m_env.first_start_schema.isEmpty()) {
        // A failed layout shows as the connection dialog that follows; the reason goes to the log.
        const QString failed = lay_out_first_start(m_env.app_dir, m_env.first_start_schema);
        if (!failed.isEmpty())
            qWarning("%s", qUtf8Printable(failed));
    }
    app_dir = m_env.app_dir;

    if (!start_data_layer(ask_connection_settings))
        return false;
    wait_with_window_alive(*data_doc);

    if (!ensure_first_admin())
        return false;

    {
        user_denglu_dlg sign_in;
        if (sign_in.do_modal() != ui::id_ok)
            return false;
    }

    m_frame = std::make_unique<CMainFrame>(look_profile(m_env.profile_path), current_user.quanxian,
                                           *data_doc);
    m_frame->show_at_start();

    if (!load_hanzi_table(m_env.hanzi_table_path)) {
        ui::show_message(QStringLiteral("初始化汉字库失败!"), QStringLiteral("初始化失败"),
                         ui::icon_error, ui::buttons_ok, m_frame.get());
        m_frame.reset();
        return false;
    }
    return true;
}

bool ClarquentApp::ensure_first_admin()
{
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
    m_frame.reset();
    m_lock.reset();
    return 0;
}
