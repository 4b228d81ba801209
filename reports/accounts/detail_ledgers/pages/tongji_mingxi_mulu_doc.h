#pragma once

#include "reports/accounts/detail_ledgers/ledger_records.h"

#include "reports/engine/qzv_table.h"

#include <vector>

// The table of contents of both ledgers (明细账目录): two title rows repeated on every page,
// then per page 23 entry rows in four groups and a footer "p/P".
class tongji_mingxi_mulu_doc : public qzv_table {
public:
    tongji_mingxi_mulu_doc();

    QString biaoti; // the project, between the organisation name and 明细账目录
    std::vector<jgtongji_mingxizhang_docs_mulu> mulu;

    // Resets the model to the title and heading rows.
    void build_layout(const QString& org_name);
    // Refills the model from the entries; with none only the two title rows remain.
    void fill(const std::vector<jgtongji_mingxizhang_docs_mulu>& entries, const QString& title,
              const QString& org_name);
};
using tongji_yuemingxi_mulu_doc = tongji_mingxi_mulu_doc;
