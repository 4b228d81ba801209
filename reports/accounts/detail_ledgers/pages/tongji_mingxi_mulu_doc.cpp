/*
 * Builds the contents table of the ledgers. The constructor widens the left margin. build_layout
 * resets the table to its two title rows. fill sets the project, resets the layout, then appends,
 * for each run of entries_per_page entries, a block of entry rows and a footer, and writes each
 * entry's number, subject and page span where ledger_contents::entry_cell puts it. Because blocks
 * are appended as their first entry is reached, entry_cell and footer_row positions depend on that
 * order.
 */
#include "reports/accounts/detail_ledgers/pages/tongji_mingxi_mulu_doc.h"

#include "reports/accounts/detail_ledgers/ledger_contents_layout.h"

namespace {

const QString song = QStringLiteral("宋体");

} // namespace

tongji_mingxi_mulu_doc::tongji_mingxi_mulu_doc()
{
    // The setup is read and written back so only the left margin changes.
    jgpage_setup setup = page_setup();
    setup.left_mm = 20.0;
    set_page_setup(setup);
}

void tongji_mingxi_mulu_doc::build_layout(const QString& org_name)
{
    // Shrinking to two rows drops any earlier entries, which lets fill rebuild from scratch.
    set_size(2, ledger_contents::columns);
    merge_range(0, 0, 0, 14);
    set_cell_text(0, 0, org_name + biaoti + QStringLiteral("明细账目录"));
    jgqzv_table_style title = get_cell_style(0, 0);
    title.set_frame_visible(false);
    title.format = 37;
    set_cell_style(0, 0, title);
    set_cell_font(0, 0, report_font::from_points(song, 200));
    set_row_height(0, 60.0);
    set_row_height(1, 40.0);
    // Each group has number, subject and page-span columns, followed by a 6-wide spacer except
    // after the last group.
    for (int g = 0; g < ledger_contents::groups; ++g) {
        const int c = 4 * g;
        set_col_width(c, 45.0);
        set_col_width(c + 1, 120.0);
        set_col_width(c + 2, 65.0);
        set_cell_text(1, c, QStringLiteral("编号"));
        set_cell_text(1, c + 1, QStringLiteral("科目"));
        set_cell_text(1, c + 2, QStringLiteral("起讫\r\n页次"));
        for (int k = 0; k < 3; ++k)
            set_cell_font(1, c + k, report_font::from_points(song, 120));
        // The page-span heading holds a line break, so its cell takes format 5 like the form's
        // multi-line headings.
        jgqzv_table_style two_lines = get_cell_style(1, c + 2);
        two_lines.format = 5;
        set_cell_style(1, c + 2, two_lines);
        if (g < ledger_contents::groups - 1)
            set_col_width(c + 3, 6.0);
    }
    set_title_rows(0, 1);
}

void tongji_mingxi_mulu_doc::fill(const std::vector<jgtongji_mingxizhang_docs_mulu>& entries,
                                  const QString& title, const QString& org_name)
{
    using namespace ledger_contents;
    // biaoti must be set before build_layout, because the title text reads it.
    biaoti = title;
    build_layout(org_name);
    mulu = entries;
    // The total is worked out once, so every footer shows the same P in p/P.
    const int pages = ledger_contents::page_count(int(mulu.size()));
    const report_font font = report_font::from_points(song, 120);
    for (int i = 0; i < int(mulu.size()); ++i) {
        // A new block is appended at entries 0, entries_per_page, 2 × entries_per_page and so on.
        // With no entries no block is added and only the title rows remain.
        if (i % entries_per_page == 0) {
            const int page = i / entries_per_page;
            jgqzv_table_row entry_row;
            entry_row.height = 26.0;
            for (int k = 0; k < rows_per_group; ++k)
                append_row(entry_row);
            jgqzv_table_row footer;
            footer.height = 15.0;
            append_row(footer);
            // The footer is merged across every column and shows only its top border.
            const int f = footer_row(page);
            merge_range(f, 0, f, columns - 1);
            jgqzv_table_style style;
            style.set_frame_visible(false);
            style.top.visible = 1;
            style.format = 37;
            set_cell_style(f, 0, style);
            set_cell_font(f, 0, font);
            set_cell_text(f, 0, footer_text(page, pages));
        }
        const cell at = entry_cell(i);
        const auto& e = mulu[std::size_t(i)];
        // The three texts go to the group's first three columns, under 编号, 科目 and 起讫页次.
        const QString texts[3] = {entry_number(i), e.kemu, page_span(e.qi_ye, e.zhi_ye)};
        for (int k = 0; k < 3; ++k) {
            set_cell_font(at.row, at.column + k, font);
            set_cell_text(at.row, at.column + k, texts[k]);
        }
    }
}
