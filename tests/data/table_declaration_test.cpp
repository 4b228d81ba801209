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
        {"a column named like a constraint, and a quoted id", "CREATE TABLE t (\"check\" TEXT, \"id\" TEXT, UNIQUE (\"check\"))",
         "CREATE TABLE \"b\" (\"check\" TEXT, id INTEGER PRIMARY KEY AUTOINCREMENT, UNIQUE (\"check\"))"},
    };
    for (const auto& c : cases) {
        const table_declaration read = read_table_declaration(QString::fromUtf8(c.declared));
        ASSERT_TRUE(read.read) << c.why;
        EXPECT_EQ(declaration_with_key(read, QStringLiteral("b")), QString::fromUtf8(c.made)) << c.why;
    }
    EXPECT_FALSE(read_table_declaration(QStringLiteral("CREATE TABLE t AS SELECT 1")).read);
    EXPECT_FALSE(read_table_declaration(QStringLiteral("CREATE TABLE t (a TEXT")).read);
}
