#pragma once

#include "data/clarquent_doc.h"

#include "platform/ado/connection.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh database made from schema/sqlite.sql in a temporary directory, with a ClarquentDoc
// on it. Parameterised by the dialect flag: the SQLite provider runs the SQL Server texts too,
// so every data test runs in both dialects.
class doc_fixture : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override;

    int dialect() const { return GetParam(); }
    // Number of rows a statement returns (for checking what an operation left behind).
    std::size_t count(const QString& sql, const std::vector<ado::variant>& params = {});

    temp_dir dir;
    QString db_path;
    ado::connection conn;
    ClarquentDoc doc;
};

std::string dialect_name(const ::testing::TestParamInfo<int>& info);

#define STOREROOM_BOTH_DIALECTS(suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Dialects, suite, ::testing::Values(1, 0), dialect_name)
