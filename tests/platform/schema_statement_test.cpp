/*
 * Checks ado::changes_schema over batches as the data layer sends them, each paired with whether
 * it may change a table.
 */
#include "platform/ado/schema_statement.h"

#include <gtest/gtest.h>

// A session forgets the keys it knows of its tables after any statement that may change them,
// and only then: every read and change of the data layer keeps them.
TEST(SchemaStatement, TellsTheStatementsThatMayChangeATable)
{
    // The answer is true when ALTER, CREATE, DROP, sp_rename or SELECT ... INTO appears, in any
    // case and even after other statements of the batch. It is false when such a word sits only in
    // a literal, a bracketed or quoted name, or a -- comment; INSERT ... SELECT counts as no
    // change.
    const struct {
        const char* sql;
        bool changes;
    } cases[] = {
        {" ALTER TABLE dbo.shipin_info ADD  baozhi_days INT DEFAULT 1  ", true},
        {"ALTER TABLE dbo.user_info ADD id bigint IDENTITY(1,1) NOT NULL", true},
        {"create index IX_user_info_name on user_info (name)", true},
        {"DROP TABLE dbo.[user_info]", true},
        {"exec sp_rename 'user_info.type', 'leibie', 'COLUMN'", true},
        {"EXEC sp_rename 'dbo.user_info__rebuilt', 'user_info'", true},
        {"SELECT [name],[mima] INTO dbo.[user_info__rebuilt] FROM dbo.[user_info] WHERE 1=0", true},
        {"SET NOCOUNT ON ;INSERT INTO  shipin_info (name)  VALUES(?);  CREATE TABLE t (x int)", true},
        {"IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name='ix') CREATE INDEX ix ON t (a)", true},
        {"Select * From user_info Where leibie='1'", false},
        {"SELECT * FROM user_info WHERE name='ALTER TABLE x; DROP TABLE y'", false},
        {"SELECT * FROM [drop] WHERE \"create\"=1", false},
        {"INSERT INTO user_info (name) SELECT name FROM user_type", false},
        {"UPDATE xiangmu_info SET beizhu='sp_rename' WHERE id=?", false},
        {"SET NOCOUNT ON ;INSERT INTO  shipin_info (name)  VALUES(?);  SELECT @@IDENTITY AS 'id' ", false},
        {"-- DROP TABLE t\nSELECT 1", false},
    };
    // The statement is streamed on failure to name the case.
    for (const auto& c : cases)
        EXPECT_EQ(ado::changes_schema(QString::fromUtf8(c.sql)), c.changes) << c.sql;
}
