#include "support/doc_fixture.h"

#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_session.h"

#include <QFile>

void doc_fixture::SetUp()
{
    QFile ddl(QStringLiteral(STOREROOM_SOURCE_DIR "/schema/sqlite.sql"));
    ASSERT_TRUE(ddl.open(QIODevice::ReadOnly));
    db_path = dir.file(QStringLiteral("book_db.sqlite"));
    ado::sqlite::create_database(db_path, QString::fromUtf8(ddl.readAll()));
    conn.open(QStringLiteral("Provider=SQLite;Data Source=") + db_path);
    doc.set_connection(&conn);
    doc.sql_server_dialect = GetParam();
}

std::size_t doc_fixture::count(const QString& sql, const std::vector<ado::variant>& params)
{
    return conn.execute(sql, params).record_count();
}

std::string dialect_name(const ::testing::TestParamInfo<int>& info)
{
    return info.param ? "SqlServer" : "FileDb";
}
