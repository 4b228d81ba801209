#include "screen_fixture.h"

#include "data/settings/app_globals.h"

#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"
#include "platform/ui/dialog_builder.h"

#include <QDialog>
#include <QFile>

#include <sqlite3.h>

void screen_fixture::SetUp()
{
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
    ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
    m_db_path = dir.file(QStringLiteral("store.sqlite"));
    ado::sqlite::create_database(m_db_path, QString::fromUtf8(ddl.readAll()));
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + m_db_path);
    doc.set_connection(&conn);
    doc.sql_server_dialect = 0;
    data_doc = &doc;
    sign_in(0xFFFFFFFFu);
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

void screen_fixture::TearDown()
{
    m_runner.reset();
    sink.reset();
    data_doc = nullptr;
    current_user = jgUserInfo{};
}

std::size_t screen_fixture::count(const QString& sql, const std::vector<ado::variant>& params)
{
    return conn.execute(sql, params).record_count();
}

void screen_fixture::refuse_deletion(const QString& table, const QString& name)
{
    // Straight through the C API: a trigger body is more than the provider's statements take.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_db_path.toUtf8().constData(), &db), SQLITE_OK);
    const QString sql = QStringLiteral("CREATE TRIGGER keep_%1 BEFORE DELETE ON %1 WHEN old.name = '%2' "
                                       "BEGIN SELECT RAISE(ABORT, 'row in use'); END;")
                            .arg(table, name);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
}

void screen_fixture::sign_in(unsigned quanxian)
{
    current_user.name = QStringLiteral("库管员");
    current_user.quanxian = quanxian;
}

void screen_fixture::type(QWidget* host, int id, const QString& text)
{
    auto* edit = ui::find_control<QLineEdit>(host, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

void screen_fixture::click(QWidget* host, int id)
{
    auto* button = ui::find_control<QPushButton>(host, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

bool screen_fixture::has_button(QWidget* host, int id)
{
    return ui::find_control<QPushButton>(host, id) != nullptr;
}

QStringList screen_fixture::column(const ui::CQzvListCtrl* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->item_count(); ++i)
        out << list->item_text(i, c);
    return out;
}

void screen_fixture::select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows)
{
    for (int i = 0; i < list->item_count(); ++i)
        list->set_item_state(i, 0, ui::lvis_selected);
    for (const int r : rows)
        list->set_item_state(r, ui::lvis_selected, ui::lvis_selected);
}

QStringList screen_fixture::selected_names(const ui::CQzvListCtrl* list)
{
    QStringList out;
    for (const int r : list->selected_items())
        out << list->item_text(r, 0);
    return out;
}

QStringList screen_fixture::take_messages()
{
    QStringList out;
    for (const ui::message& m : sink->messages)
        out << m.text;
    sink->messages.clear();
    return out;
}

int result_of(QDialog& d)
{
    return d.result() == ui::id_ok ? ui::id_ok : ui::id_cancel;
}
