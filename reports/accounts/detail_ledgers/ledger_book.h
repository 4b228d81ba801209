#pragma once

#include "reports/accounts/detail_ledgers/ledger_records.h"

#include <vector>

// A ledger as plain records: its pages in order, each with the heading and the rows it shows,
// and one contents entry per material. The page models are built from these.
template <class Head, class Row>
struct ledger_book_page {
    Head head;             // riqi: the first row's date, whose year heads the page
    std::vector<Row> rows; // with their running balances
    int number = 0;        // 1-based among the ledger pages (contents pages not counted)
};

template <class Head, class Row>
struct ledger_book {
    std::vector<ledger_book_page<Head, Row>> pages;
    std::vector<jgtongji_mingxizhang_docs_mulu> mulu;

    // Appends one material's rows (in ledger order, balances filled) as pages of rows_per_page
    // and its contents entry. Each page takes a copy of the heading as it stands when the page
    // is full: its 规格 is the first one met so far (heading, then rows), its date that of the
    // page's first row. rows_per_page below 1, or no rows, adds nothing.
    void add_material(Head head, const std::vector<Row>& rows, int rows_per_page)
    {
        if (rows_per_page < 1 || rows.empty())
            return;
        const int first = int(pages.size()) + 1;
        ledger_book_page<Head, Row> page;
        for (const Row& row : rows) {
            if (head.guige.isEmpty())
                head.guige = row.guige;
            page.rows.push_back(row);
            if (int(page.rows.size()) == rows_per_page)
                close_page(head, page);
        }
        if (!page.rows.empty())
            close_page(head, page);
        mulu.push_back({head.shipin_name, first, int(pages.size())});
    }

private:
    void close_page(const Head& head, ledger_book_page<Head, Row>& page)
    {
        page.head = head;
        page.head.riqi = page.rows.front().riqi;
        page.number = int(pages.size()) + 1;
        pages.push_back(std::move(page));
        page = {};
    }
};

using detail_ledger_page = ledger_book_page<jgtongji_mingxizhang_head, jgtongji_mingxizhang_data>;
using detail_ledger_book = ledger_book<jgtongji_mingxizhang_head, jgtongji_mingxizhang_data>;
using monthly_ledger_page = ledger_book_page<jgtongji_yuemingxizhang_head, jgtongji_yuemingxizhang_data>;
using monthly_ledger_book = ledger_book<jgtongji_yuemingxizhang_head, jgtongji_yuemingxizhang_data>;

