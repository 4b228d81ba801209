#include "data/doc/table_declaration.h"

#include <gtest/gtest.h>

// The declarations other tools leave in a book, and the one the key upgrade makes of each: the
// key first where there was no id, in the id's place where there was one, every other part
// byte for byte (quotes, comments, parentheses and commas inside them included).
TEST(TableDeclaration, TheKeyTakesTheIdsPlaceOrComesFirstAndEveryOtherPartStaysAsWritten)
{
    const struct {
        const char* why;
        const char* declared;
        const char* made;
    } cases[] = {
        {"no id", "CREATE TABLE user_type (\n    name TEXT NOT NULL,\n    quanxian INTEGER\n)",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,\n    name TEXT NOT NULL,\n    quanxian INTEGER\n)"},
        {"commas and parentheses inside quotes, comments and checks",
         "CREATE TABLE \"x(y\" (name TEXT DEFAULT 'a,b)' CHECK (length(name) < 50), -- one, two (\n"
         "  \"odd, name\" REAL, [br,ack] INT /* , ) */)",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT DEFAULT 'a,b)' CHECK "
         "(length(name) < 50), -- one, two (\n  \"odd, name\" REAL, [br,ack] INT /* , ) */)"},
        {"an id of another type, in the middle", "CREATE TABLE t (name TEXT, ID int NOT NULL DEFAULT 0, price REAL)",
         "CREATE TABLE \"b\" (name TEXT, id INTEGER PRIMARY KEY AUTOINCREMENT, price REAL)"},
        {"an id made the key by a constraint",
         "CREATE TABLE t (id INTEGER, name TEXT, CONSTRAINT pk PRIMARY KEY ([id] DESC)) STRICT",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) STRICT"},
        {"another tool's integer key of its own, with its order, conflict clause and AUTOINCREMENT",
         "CREATE TABLE t (xm_no INTEGER PRIMARY KEY DESC ON CONFLICT REPLACE AUTOINCREMENT, name TEXT)",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,xm_no INTEGER UNIQUE ON CONFLICT REPLACE , name TEXT)"},
        {"a text key of its own, named", "CREATE TABLE t (name text CONSTRAINT k PRIMARY KEY, [primary key] TEXT DEFAULT 'PRIMARY KEY')",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,name text CONSTRAINT k UNIQUE, [primary key] TEXT DEFAULT 'PRIMARY KEY')"},
        {"a key of two columns by a constraint, beside an id",
         "CREATE TABLE t (id TEXT, name TEXT, leibie TEXT, CONSTRAINT pk PRIMARY KEY (name DESC, leibie) ON CONFLICT IGNORE)",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, leibie TEXT, CONSTRAINT pk UNIQUE (name DESC, leibie) ON CONFLICT IGNORE)"},
        {"a column named like a constraint, and a quoted id", "CREATE TABLE t (\"check\" TEXT, \"id\" TEXT, UNIQUE (\"check\"))",
         "CREATE TABLE \"b\" (\"check\" TEXT, id INTEGER PRIMARY KEY AUTOINCREMENT, UNIQUE (\"check\"))"},
    };
    for (const auto& c : cases) {
        const table_declaration read = read_table_declaration(QString::fromUtf8(c.declared));
        ASSERT_TRUE(read.read) << c.why;
        EXPECT_EQ(declaration_with_key(read, QStringLiteral("b")), QString::fromUtf8(c.made)) << c.why;
    }
    const table_declaration without_rowids =
        read_table_declaration(QStringLiteral("CREATE TABLE t (name TEXT PRIMARY KEY) /* x */ WITHOUT\nROWID"));
    EXPECT_TRUE(without_rowid(without_rowids));
    EXPECT_EQ(declaration_with_key(without_rowids, QStringLiteral("b")), QString()) << "no rowid to key";
    EXPECT_FALSE(without_rowid(read_table_declaration(QStringLiteral("CREATE TABLE t (\"WITHOUT ROWID\" TEXT) STRICT"))));
    EXPECT_FALSE(read_table_declaration(QStringLiteral("CREATE TABLE t AS SELECT 1")).read);
    EXPECT_FALSE(read_table_declaration(QStringLiteral("CREATE TABLE t (a TEXT")).read);
}

// A column renamed in its table's declaration and indexes: where it is defined and wherever the
// table's own constraints and expressions name it; a word that only looks like it (in a
// literal, a type, another table's columns, a function, a collation) stays.
TEST(TableDeclaration, ARenamedColumnIsRenamedWhereTheTableNamesItAndNowhereElse)
{
    const struct {
        const char* why;
        const char* declared;
        const char* made;
    } cases[] = {
        {"the user's type, as the oldest books declared it",
         "CREATE TABLE user_info (name TEXT NOT NULL, type TEXT, password TEXT)",
         "CREATE TABLE \"b\" (name TEXT NOT NULL, leibie TEXT, password TEXT)"},
        {"quoted, with constraints naming it and words that only look like it",
         "CREATE TABLE t (\"Type\" TEXT DEFAULT 'type' CHECK (length(type) < 9), kind type, "
         "UNIQUE (name, [type] COLLATE type), FOREIGN KEY (type) REFERENCES other (type), CHECK (type(x) <> 0))",
         "CREATE TABLE \"b\" (leibie TEXT DEFAULT 'type' CHECK (length(leibie) < 9), kind type, "
         "UNIQUE (name, leibie COLLATE type), FOREIGN KEY (leibie) REFERENCES other (type), CHECK (type(x) <> 0))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(declaration_with_column_renamed(read_table_declaration(QString::fromUtf8(c.declared)),
                                                  QStringLiteral("b"), QStringLiteral("type"), QStringLiteral("leibie")),
                  QString::fromUtf8(c.made))
            << c.why;
    EXPECT_EQ(index_with_column_renamed(
                  QStringLiteral("CREATE INDEX \"type\" ON type (type COLLATE type, lower(\"type\")) WHERE type <> 'type'"),
                  QStringLiteral("type"), QStringLiteral("leibie")),
              QStringLiteral("CREATE INDEX \"type\" ON type (leibie COLLATE type, lower(leibie)) WHERE leibie <> 'type'"));
}

// Another tool's INTEGER PRIMARY KEY column that held the rowid: the key takes its place and the
// column follows as a plain unique column the tool still writes, its other constraints kept (a
// table constraint that made it the key stays UNIQUE) but NOT NULL: a row that gives it none is
// filled once stored.
TEST(TableDeclaration, TheRowidsColumnFollowsTheKeyThatTakesItsPlace)
{
    const struct {
        const char* why;
        const char* declared;
        const char* alias;
        const char* made;
    } cases[] = {
        {"in the middle, AUTOINCREMENT, a comment after it",
         "CREATE TABLE t (name TEXT,\n  xm_no INTEGER PRIMARY KEY AUTOINCREMENT -- tool's\n, price REAL)", "xm_no",
         "CREATE TABLE \"b\" (name TEXT,\n  id INTEGER PRIMARY KEY AUTOINCREMENT,\n  xm_no INTEGER UNIQUE  -- tool's\n, price REAL)"},
        {"made the key by a constraint, NOT NULL",
         "CREATE TABLE t (\"No\" INTEGER NOT NULL, name TEXT, PRIMARY KEY (\"No\"))", "no",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,\"No\" INTEGER, name TEXT, UNIQUE (\"No\"))"},
        {"a named NOT NULL with its conflict clause, a default and a check",
         "CREATE TABLE t (xm_no INTEGER DEFAULT NULL CONSTRAINT nn NOT NULL ON CONFLICT FAIL CHECK (xm_no NOT NULL) "
         "PRIMARY KEY ON CONFLICT ROLLBACK)", "xm_no",
         "CREATE TABLE \"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT,xm_no INTEGER DEFAULT NULL CHECK (xm_no NOT NULL) "
         "UNIQUE ON CONFLICT ROLLBACK)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(declaration_with_key(read_table_declaration(QString::fromUtf8(c.declared)), QStringLiteral("b"),
                                       QString::fromUtf8(c.alias)),
                  QString::fromUtf8(c.made))
            << c.why;
}

// What a trigger fires on and whether it reads a column of the new row, whatever its spelling.
TEST(TableDeclaration, ATriggersEventAndTheNewColumnsItReadsAreRead)
{
    const struct {
        const char* declared;
        trigger_event event;
        bool reads_xm_no;
    } cases[] = {
        {"CREATE TRIGGER t AFTER INSERT ON x BEGIN INSERT INTO b VALUES(new.xm_no); END", trigger_event::insert, true},
        {"create trigger if not exists \"t\" before insert on main.x when NEW . [XM_NO] > 1 begin select 1; end",
         trigger_event::insert, true},
        {"CREATE TRIGGER t INSERT ON x BEGIN SELECT 'new.xm_no', new.xm_no2, old.xm_no /* new.xm_no */; END",
         trigger_event::insert, false},
        {"CREATE TRIGGER t AFTER UPDATE OF price, \"xm_no\" ON x BEGIN SELECT new.xm_no; END", trigger_event::update, true},
        {"CREATE TEMP TRIGGER t INSTEAD OF DELETE ON v BEGIN SELECT 1; END", trigger_event::remove, false},
    };
    for (const auto& c : cases) {
        const QString declared = QString::fromUtf8(c.declared);
        EXPECT_EQ(trigger_event_of(declared), c.event) << c.declared;
        EXPECT_EQ(trigger_reads_new(declared, QStringLiteral("xm_no")), c.reads_xm_no) << c.declared;
    }
}

// A trigger's UPDATE OF list, read and renamed: only the list, never its body, its name or
// another table's columns.
TEST(TableDeclaration, ATriggersUpdateOfListIsReadAndRenamed)
{
    const struct {
        const char* declared;
        QStringList listed;
        const char* renamed;
    } cases[] = {
        {"CREATE TRIGGER \"type\" AFTER UPDATE OF type ON user_info BEGIN SELECT new.type; END",
         {QStringLiteral("type")},
         "CREATE TRIGGER \"type\" AFTER UPDATE OF leibie ON user_info BEGIN SELECT new.type; END"},
        {"create temp trigger if not exists main.t before update of name, [Type] on user_info "
         "when old.type <> '' begin update x set type = 1; end",
         {QStringLiteral("name"), QStringLiteral("Type")},
         "create temp trigger if not exists main.t before update of name, leibie on user_info "
         "when old.type <> '' begin update x set type = 1; end"},
        {"CREATE TRIGGER t INSTEAD OF UPDATE OF \"type\" ON v BEGIN SELECT 1; END", {QStringLiteral("type")},
         "CREATE TRIGGER t INSTEAD OF UPDATE OF leibie ON v BEGIN SELECT 1; END"},
        {"CREATE TRIGGER t AFTER UPDATE ON user_info BEGIN UPDATE user_info SET type = 1 WHERE 0; END", {},
         "CREATE TRIGGER t AFTER UPDATE ON user_info BEGIN UPDATE user_info SET type = 1 WHERE 0; END"},
        {"CREATE TRIGGER t INSERT ON user_info BEGIN SELECT 1; END", {},
         "CREATE TRIGGER t INSERT ON user_info BEGIN SELECT 1; END"},
    };
    for (const auto& c : cases) {
        const QString declared = QString::fromUtf8(c.declared);
        EXPECT_EQ(trigger_update_columns(declared), c.listed) << c.declared;
        EXPECT_EQ(trigger_with_column_renamed(declared, QStringLiteral("type"), QStringLiteral("leibie")),
                  QString::fromUtf8(c.renamed));
    }
}

// The CHECKs of a declaration, a column's and the table's, with their names, and the columns each
// reads: a word that only looks like a column (in a literal, a function's or a collation's name,
// a quoted column named check, another CHECK inside a default's text) is none.
TEST(TableDeclaration, ChecksAndTheColumnsTheyReadAreRead)
{
    const table_declaration declared = read_table_declaration(QStringLiteral(
        "CREATE TABLE t (name TEXT DEFAULT 'CHECK(x)' COLLATE nocase CHECK (name <> 'xm_no'),\n"
        "  xm_no INTEGER PRIMARY KEY CONSTRAINT \"whole no\" CHECK(typeof(xm_no) = 'integer') CHECK (xm_no > 0),\n"
        "  \"check\" TEXT, price REAL, nocase TEXT,\n"
        "  CONSTRAINT [two] CHECK ((\"XM_NO\" + price) >= 0 AND length(\"check\") < 9), CHECK(name COLLATE nocase <> ''))"));
    const QList<table_check> checks = declared_checks(declared);
    ASSERT_EQ(checks.size(), 5);
    const QStringList columns{QStringLiteral("name"), QStringLiteral("xm_no"), QStringLiteral("check"),
                              QStringLiteral("price"), QStringLiteral("nocase")};
    const struct {
        const char* name;
        const char* text;
        const char* expression;
        QStringList read;
    } expected[] = {
        {"", "CHECK (name <> 'xm_no')", "name <> 'xm_no'", {QStringLiteral("name")}},
        {"whole no", "CHECK(typeof(xm_no) = 'integer')", "typeof(xm_no) = 'integer'", {QStringLiteral("xm_no")}},
        {"", "CHECK (xm_no > 0)", "xm_no > 0", {QStringLiteral("xm_no")}},
        {"two", "CHECK ((\"XM_NO\" + price) >= 0 AND length(\"check\") < 9)", "(\"XM_NO\" + price) >= 0 AND length(\"check\") < 9",
         {QStringLiteral("xm_no"), QStringLiteral("check"), QStringLiteral("price")}},
        {"", "CHECK(name COLLATE nocase <> '')", "name COLLATE nocase <> ''", {QStringLiteral("name")}},
    };
    for (qsizetype i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(checks[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(checks[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(checks[i].expression, QString::fromUtf8(expected[i].expression));
        EXPECT_EQ(columns_read(checks[i].expression, columns), expected[i].read);
    }
}
