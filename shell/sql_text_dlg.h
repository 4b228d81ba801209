#pragma once

#include "data/settings/jgdb_settings.h"

#include "platform/ui/template_dialog.h"

// The connection settings dialog of start-up. It opens with db_settings (the password
// masked); 确定 copies the five entered values into db_settings and ends with id_ok without
// trying them; 测试连接 tries them on a connection of its own and says "连接成功!" or
// "连接失败!" with why (connection_failure_reason), changing nothing; 取消, Esc and the close box leave db_settings as it was.
class sql_text_dlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit sql_text_dlg(QWidget* parent = nullptr);

    const jgdb_settings& settings() const { return m_settings; }

    void on_test_connection();

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_init_dialog() override;
    void on_ok() override;

private:
    jgdb_settings m_settings;
};

// The connection dialog as the data layer's start-up asks for settings, after a message that says
// why the settings in use did not connect: true when the user confirmed new settings (they are
// then in db_settings).
bool ask_connection_settings();
