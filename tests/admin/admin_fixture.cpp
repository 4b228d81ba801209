#include "admin_fixture.h"

#include "data/convert.h"
#include "data/password_digest.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/settings/app_globals.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/qzv_list_ctrl.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

void admin_fixture::SetUp()
{
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
    ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
    m_db_path = dir.file(QStringLiteral("store.sqlite"));
    const QString& path = m_db_path;
    ado::sqlite::create_database(path, QString::fromUtf8(ddl.readAll()));
    db_connection = std::make_unique<ado::connection>();
    db_connection->open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    doc.set_connection(db_connection.get());
    doc.sql_server_dialect = 0;
    data_doc = &doc;
    permission_bits = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800,
                       0x80000000u, 0x1000};
    sign_in(QStringLiteral("管理员"), 0xFFFFFFFFu);
    sink = std::make_unique<recording_sink>();
    m_runner = std::make_unique<ui::scoped_modal_runner>([this](QDialog& d) {
        ++dialogs_run;
        if (turns.empty())
            return ui::id_cancel;
        const turn t = std::move(turns.front());
        turns.pop_front();
        return t(d);
    });
}

void admin_fixture::TearDown()
{
    m_runner.reset();
    sink.reset();
    data_doc = nullptr;
    db_connection.reset();
    current_user = jgUserInfo{};
}

void admin_fixture::sign_in(const QString& name, unsigned quanxian)
{
    current_user = jgUserInfo{};
    current_user.name = name;
    current_user.quanxian = quanxian;
}

std::size_t admin_fixture::count(const QString& sql, const std::vector<ado::variant>& params)
{
    return db_connection->execute(sql, params).record_count();
}

QString admin_fixture::stored_mima(const QString& name)
{
    ado::recordset rs =
        db_connection->execute(QStringLiteral("SELECT mima FROM user_info WHERE name=?"), {name});
    return rs.eof() ? QString() : variant_to_string(rs.collect_ref(u"mima"));
}

void admin_fixture::add_type(const QString& name, unsigned quanxian)
{
    jguser_type t{name, quanxian};
    ASSERT_EQ(doc.add_user_type(&t), result_ok);
}

void admin_fixture::add_user(const QString& name, const QString& password, const QString& leibie)
{
    jgUserInfo u;
    u.name = name;
    u.mima = digest_password(password);
    u.leibie = leibie;
    ASSERT_EQ(doc.add_user_info(&u), result_ok);
}

void admin_fixture::run_sqlite(const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_db_path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

void admin_fixture::type(QWidget* host, int id, const QString& text)
{
    auto* edit = ui::find_control<QLineEdit>(host, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

void admin_fixture::click(QWidget* host, int id)
{
    auto* button = ui::find_control<QPushButton>(host, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

QStringList admin_fixture::column(const ui::CQzvListCtrl* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->item_count(); ++i)
        out << list->item_text(i, c);
    return out;
}

void admin_fixture::select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows)
{
    for (int i = 0; i < list->item_count(); ++i)
        list->set_item_state(i, 0, ui::lvis_selected | ui::lvis_focused);
    for (const int r : rows)
        list->set_item_state(r, ui::lvis_selected | ui::lvis_focused,
                             ui::lvis_selected | ui::lvis_focused);
}

QStringList admin_fixture::take_messages()
{
    QStringList out;
    for (const ui::message& m : sink->messages)
        out << m.text;
    sink->messages.clear();
    return out;
}
