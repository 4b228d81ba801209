#pragma once

#include <gtest/gtest.h>

#include <string>

// Where a test's book is: a SQLite file, or a fresh PostgreSQL database (pg_book).
enum class book_place { file, server };

// The cases' names: File, PostgreSQL.
inline std::string book_place_name(const ::testing::TestParamInfo<book_place>& info)
{
    return info.param == book_place::file ? "File" : "PostgreSQL";
}
