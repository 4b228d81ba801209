/*
 * Builds the monthly material-consumption table. build_heading writes a four-row title block with
 * two-level merged headings. build_pages writes one line per record with opening, stock-in,
 * stock-out and closing quantity and money. Every page is closed with page, category and report
 * total rows and a page number. consumption_sums carries these values, with quantities added by
 * exact_sum and money in whole fen. The report totals start from params.pandian_row and are
 * written back there at the end, and page numbers continue from params.pages_before.
 */
#include "reports/accounts/pages/wuzi_yuemingxizhang_doc.h"

#include "data/money.h"
#include "reports/accounts/pages/chaoshi_pandian_doc.h"
#include "reports/accounts/pages/table_builder.h"


using namespace account_cells;

namespace {

// The six summed values: quantities as they are, money in whole fen.
struct consumption_sums {
    double opening = 0;
    std::int64_t opening_fen = 0;
    double in = 0;
    std::int64_t in_fen = 0;
    double out = 0;
    std::int64_t out_fen = 0;

    // Adds a record's opening (yu_num, fu_jine), stock-in and stock-out values to the sums.
    void add(const jgchaoshi_pandian_data& r)
    {
        opening = exact_sum(opening, r.yu_num);
        fen::add(opening_fen, fen::of(r.fu_jine));
        in = exact_sum(in, r.ru_num);
        fen::add(in_fen, fen::of(r.ru_jine));
        out = exact_sum(out, r.chu_num);
        fen::add(out_fen, fen::of(r.chu_jine));
    }
    static consumption_sums of_row(const jgchaoshi_pandian_data& r)
    {
        consumption_sums s;
        s.add(r);
        return s;
    }
    // Writes the six sums back into a record, converting money from fen to an amount.
    void store(jgchaoshi_pandian_data& r) const
    {
        r.yu_num = opening;
        r.fu_jine = fen::to_amount(opening_fen);
        r.ru_num = in;
        r.ru_jine = fen::to_amount(in_fen);
        r.chu_num = out;
        r.chu_jine = fen::to_amount(out_fen);
    }
    // Closing is opening plus in minus out; for example, opening 10, in 5 and out 3 give 12.
    // closing_fen applies the same formula in fen.
    double closing() const { return exact_difference(exact_sum(opening, in), out); }
    std::int64_t closing_fen() const { return fen_difference(fen_sum(opening_fen, in_fen), out_fen); }
};

const char16_t* const signature = u"  采购人：        验收人：         保管人：        食堂负责人：";

// The body columns: three texts, then figures (a total row's label spans the texts).
constexpr cell_kind body_kinds[] = {cell_kind::text,   cell_kind::text,   cell_kind::text,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number};

} // namespace

void wuzi_yuemingxizhang_doc::build_heading()
{
    set_size(4, column_count);
    set_title_rows(0, 3);

    title_row(*this, 0, 33.0, org_name + m_params.xiangmu + QStringLiteral("物资月消耗情况"), hei(18),
              cell_format::centred);
    title_row(*this, 1, 24.0, chaoshi_pandian_period_line(m_params), song(12), cell_format::left);

    const report_font font = song(12);
    // Each entry merges rows r1 to r2 and columns c1 to c2, then writes its text at the top left.
    // Row 2 names the pairs over columns 4 to 11, and row 3 names each half of a pair.
    const struct {
        int r1, c1, r2, c2;
        const char16_t* text;
    } headings[] = {
        {2, 0, 3, 0, u"物资名称"}, {2, 1, 3, 1, u"单位"},   {2, 2, 3, 2, u"规格"},     {2, 3, 3, 3, u"单价"},
        {2, 4, 2, 5, u"上月结存"}, {2, 6, 2, 7, u"进  货"}, {2, 8, 2, 9, u"出  货"},   {2, 10, 2, 11, u"本月结存"},
        {3, 4, 3, 4, u"数量"},     {3, 5, 3, 5, u"余额"},   {3, 6, 3, 6, u"数量"},     {3, 7, 3, 7, u"总价"},
        {3, 8, 3, 8, u"数量"},     {3, 9, 3, 9, u"总价"},   {3, 10, 3, 10, u"数量"},   {3, 11, 3, 11, u"余额"},
    };
    for (const auto& h : headings) {
        merge_range(h.r1, h.c1, h.r2, h.c2);
        put(*this, h.r1, h.c1, QString::fromUtf16(h.text), font);
    }
    set_row_height(2, 24.0);
    set_row_height(3, 38.0);
    // Widths of the twelve columns, with the name column widest.
    const double widths[column_count] = {170, 50, 60, 60, 85, 85, 85, 85, 85, 85, 85, 85};
    for (int c = 0; c < column_count; ++c)
        set_col_width(c, widths[c]);
}

void wuzi_yuemingxizhang_doc::build_pages(const std::vector<jgchaoshi_pandian_data>& rows,
                                          jgchaoshi_pandian_params& params)
{
    m_params = params;
    build_heading();
    // With no records only the heading is built, and params, including pandian_row, is left as it
    // came.
    if (rows.empty())
        return;
    // Each page: its lines, three total rows and the page number; the signature once.
    reserve_rows(page_total(int(rows.size()), rows_per_page) * (rows_per_page + 4) + 1);

    const report_font font = song(14);
    consumption_sums page_sums, category_sums;
    // Seeded with the totals carried in, so the report row keeps counting across earlier
    // documents.
    consumption_sums report_sums = consumption_sums::of_row(params.pandian_row);
    int on_page = 0;
    int page = params.pages_before;
    jgqzv_table_row template_row;
    template_row.height = 30.0;

    const auto new_row = [&] {
        append_row(template_row);
        return row_count() - 1;
    };
    // Sets the format and shrink-to-fit on a cell's current style. With top_only, every border
    // except the top one is hidden.
    const auto set_format = [&](int row, int col, int format, bool top_only) {
        jgqzv_table_style s = get_cell_style(row, col);
        s.format = format;
        s.shrink_to_fit = 1;
        if (top_only) {
            s.set_frame_visible(false);
            s.top.visible = 1;
        }
        set_cell_style(row, col, s);
    };
    // The quantities are shown to two decimals while the totals add the exact ones.
    const auto keep_exact_quantities = [this](int row, const consumption_sums& s) {
        // Quantities go in columns 4, 6, 8 and 10, the first column of each pair.
        const double quantities[4] = {s.opening, s.in, s.out, s.closing()};
        for (int i = 0; i < 4; ++i)
            set_exact_number(row, 4 + 2 * i, quantities[i]);
    };
    enum class total_kind { page_subtotal, category, report };
    const auto total_row = [&](const QString& label, const consumption_sums& s, total_kind kind,
                               bool last_page) {
        const int row = new_row();
        // Only the report row gets the top-only border.
        const bool top_only = kind == total_kind::report;
        merge_range(row, 0, row, 3);
        put(*this, row, 0, label, font);
        set_format(row, 0, cell_format::centred, top_only);
        // The category row shows stock-out money with fen_text_trimmed except on the last page;
        // every other money cell uses fen_text.
        const bool trimmed_out = kind == total_kind::category && !last_page;
        const QString values[8] = {
            format_amount_trimmed(s.opening), fen_text(s.opening_fen), format_amount_trimmed(s.in),
            fen_text(s.in_fen), format_amount_trimmed(s.out),
            trimmed_out ? fen_text_trimmed(s.out_fen) : fen_text(s.out_fen),
            format_amount_trimmed(s.closing()), fen_text(s.closing_fen())};
        for (int i = 0; i < 8; ++i) {
            const int col = 4 + i;
            // An even i is a quantity and an odd i is its money, matching the heading pairs.
            const bool amount = i % 2 == 1;
            int format = cell_format::right;
            // On the report row, money columns 5, 9 and 11 are right-aligned and the rest,
            // including column 7, are centred. On the last page the other rows centre their
            // quantities. Everything else is right-aligned.
            if (kind == total_kind::report)
                format = (col == 5 || col == 9 || col == 11) ? cell_format::right : cell_format::centred;
            else if (last_page && !amount)
                format = cell_format::centred;
            put(*this, row, col, values[i], font);
            set_format(row, col, format, top_only);
        }
        keep_exact_quantities(row, s);
        set_row_kinds(row, body_kinds);
    };
    // Appends the page, category and report total rows in that order, then the signature on the
    // last page only, then the page number. Only page_sums is reset.
    const auto page_end = [&](bool last_page) {
        ++page;
        total_row(QStringLiteral("本页小计"), page_sums, total_kind::page_subtotal, last_page);
        total_row(QStringLiteral("所有 %1 累计").arg(m_params.leibie), category_sums,
                  total_kind::category, last_page);
        total_row(QStringLiteral("所有物资累计"), report_sums, total_kind::report, last_page);
        if (last_page)
            closing_row(*this, 30.0, QString::fromUtf16(signature), font, cell_format::left, frame::none);
        closing_row(*this, 15.0, QString::number(page), song(12), cell_format::centred, frame::none);
        page_sums = {};
        on_page = 0;
    };

    for (const jgchaoshi_pandian_data& r : rows) {
        page_sums.add(r);
        category_sums.add(r);
        report_sums.add(r);
        // Sums of this record alone, so its closing values use the same formula as the totals.
        const consumption_sums line = consumption_sums::of_row(r);

        const int row = new_row();
        const QString texts[column_count] = {
            r.yu_wenben, r.shipin.danwei, r.shipin.guige, format_amount(r.ru_price),
            format_amount_trimmed(line.opening), fen_text(line.opening_fen),
            format_amount_trimmed(line.in), fen_text(line.in_fen), format_amount_trimmed(line.out),
            fen_text(line.out_fen), format_amount_trimmed(line.closing()), fen_text(line.closing_fen())};
        // Name, unit and spec are centred; the price and figure columns are right-aligned.
        for (int c = 0; c < column_count; ++c)
            put(*this, row, c, texts[c], font, c < 3 ? cell_format::centred : cell_format::right);
        keep_exact_quantities(row, line);
        // The price is shown through format_amount and also kept exact on the cell.
        set_exact_number(row, 3, r.ru_price);
        set_row_kinds(row, body_kinds);
        if (++on_page == rows_per_page)
            page_end(false);
    }
    if (on_page > 0) {
        // A short last page is padded with empty rows up to rows_on_last_page before its totals; a
        // page already closed inside the loop leaves on_page at 0 and is not closed again.
        while (on_page < rows_on_last_page) {
            new_row();
            ++on_page;
        }
        page_end(true);
    }
    // Hands the report totals back through params so the next document starts from them.
    report_sums.store(params.pandian_row);
}
