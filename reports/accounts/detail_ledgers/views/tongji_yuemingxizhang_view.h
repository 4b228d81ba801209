#pragma once

#include "reports/accounts/detail_ledgers/pages/tongji_yuemingxizhang_docs.h"
#include "reports/accounts/detail_ledgers/views/ledger_view.h"

// 按月统计明细账: the monthly detail ledger, with the settlement day (结算日, combo 1007) kept
// in the settings file.
class tongji_yuemingxizhang_view : public ledger_view<tongji_yuemingxizhang_docs> {
public:
    explicit tongji_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    // The settlement day of the last computation (read from combo 1007 even when a check then
    // stops it).
    int jiesuanri = 31;

    // Reads the settlement day, computes and shows the book, and then stores the day; a store
    // that fails is shown.
    void on_compute() override;

protected:
    void on_initial_update() override;
};
