#pragma once

#include "reports/accounts/detail_ledgers/pages/tongji_mingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/views/ledger_view.h"

// 统计明细账: the detail ledger (进销存明细帐) of a project as a book, contents first.
class tongji_mingxizhang_view : public ledger_view<tongji_mingxizhang_docs> {
public:
    explicit tongji_mingxizhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    void on_compute() override;
};
