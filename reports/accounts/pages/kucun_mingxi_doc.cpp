/*
 * Lays out the stock detail list: three title rows, then one row per lot with its date, prices and
 * quantities, 24 lots to a page. Each page closes with its value subtotal, the running value in
 * figures and in capitals, a signature line, and "page/pages". Values are summed in whole fen.
 * Cells show two-decimal text, while the stored figures are kept for the export.
 */
#include "reports/accounts/pages/kucun_mingxi_doc.h"

#include "data/money.h"
#include "reports/accounts/model/kucun_mingxi_compute.h"
#include "data/moment.h"
#include "reports/accounts/pages/table_builder.h"


using namespace account_cells;

namespace {

constexpr int rows_per_page = 24;

// format is the alignment each body cell of the column gets.
struct column {
    const char16_t* heading;
    double width;
    int format;
};
// There are ten columns, matching body_kinds and the ten texts built per lot.
constexpr column columns[] = {
    {u"入库\r\n日期", 80.0, cell_format::centred}, {u"物资名称", 110.0, cell_format::centred},
    {u"计量\r\n单位", 50.0, cell_format::centred}, {u"规格", 50.0, cell_format::centred},
    {u"采购单价", 50.0, cell_format::right},        {u"采购\r\n数量", 70.0, cell_format::centred},
    {u"出货\r\n单价", 50.0, cell_format::right},    {u"出库\r\n数量", 70.0, cell_format::centred},
    {u"库存\r\n数量", 62.0, cell_format::centred},  {u"余额", 85.0, cell_format::right},
};

// Year, month and day of a date, -1 each when it cannot be broken down.
QString ymd(const ado::ole_date& d)
{
    ado::ole_date::parts p;
    if (!d.get_parts(p))
        p.year = p.month = p.day = -1;
    return QStringLiteral("%1年%2月%3日").arg(p.year).arg(p.month).arg(p.day);
}


// The body columns: the day, three texts, then figures.
constexpr cell_kind body_kinds[] = {cell_kind::date,   cell_kind::text,   cell_kind::text,
                                    cell_kind::text,   cell_kind::number, cell_kind::number,
                                    cell_kind::number, cell_kind::number, cell_kind::number,
                                    cell_kind::number};

} // namespace

// Row 0 holds the title, row 1 the period, and row 2 the column headings. set_title_rows(0, 2)
// marks rows 0 through 2 to repeat on every page.
void kucun_mingxi_doc::build_heading()
{
    set_size(3, int(std::size(columns)));
    set_title_rows(0, 2);
    title_row(*this, 0, 33.0, org_name + m_params.xiangmu + QStringLiteral("库存明细单"), hei(18),
              cell_format::centred);
    // A one-day period prints its day once; otherwise it prints the from and to days joined by ─.
    const QString line = moment::same(m_params.date_from, m_params.date_to)
                             ? QStringLiteral(" 日期:") + ymd(m_params.date_from) + QStringLiteral("  ")
                             : QStringLiteral(" 日期:") + ymd(m_params.date_from) + u'─' +
                                   ymd(m_params.date_to) + QStringLiteral("  ");
    title_row(*this, 1, 24.0, line, song(10), cell_format::right);
    for (int c = 0; c < int(std::size(columns)); ++c) {
        put(*this, 2, c, QString::fromUtf16(columns[c].heading), song(10));
        set_col_width(c, columns[c].width);
    }
    // Only the unit heading at row 2, column 2 gets the multi-line format with shrink-to-fit off.
    jgqzv_table_style s = get_cell_style(2, 2);
    s.format = cell_format::multi_line;
    s.shrink_to_fit = 0;
    set_cell_style(2, 2, s);
    set_row_height(2, 35.0);
}

void kucun_mingxi_doc::build_pages(const std::vector<jgshipin_ruku>& lots,
                                   const jgreport_params& params)
{
    m_params = params;
    m_lots = lots;
    build_heading();
    std::int64_t page_value = 0, total_value = 0;
    int page = 0;
    int on_page = 0;
    // pages is the lot count divided by 24, rounded up. For example, 25 lots give (25 + 23) / 24 =
    // 2. It serves as the denominator of each page number.
    const int pages = (int(lots.size()) + rows_per_page - 1) / rows_per_page;
    jgqzv_table_row template_row;
    template_row.height = 33.0;
    const auto close_page = [&] {
        ++page;
        closing_row(*this, 33.0, QStringLiteral("  本页余额小计:￥%1").arg(fen_text(page_value)),
                    song(14), cell_format::left, frame::all);
        // A field width of -20 left-justifies the capitals in 20 characters, so the figures after
        // them start at the same place while the capitals stay short.
        closing_row(*this, 33.0,
                    QStringLiteral("  合计余额大写：%1    ￥%2  ")
                        .arg(fen_capitals(total_value), -20)
                        .arg(fen_text(total_value)),
                    song(14), cell_format::left, frame::top_only);
        closing_row(*this, 33.0,
                    QStringLiteral("  采购人：        验收人：         保管人：        食堂负责人："),
                    song(14), cell_format::left, frame::none);
        // Numbering starts at 1 in every table; nothing carries page counts in from other
        // documents.
        closing_row(*this, 15.0, QStringLiteral("%1/%2").arg(page).arg(pages), song(12),
                    cell_format::centred, frame::none);
        page_value = 0;
        on_page = 0;
    };

    for (const jgshipin_ruku& lot : m_lots) {
        // The same fen value feeds both sums and the last column, so the subtotals add up exactly
        // to what the rows show.
        const std::int64_t value = kucun_mingxi_value_fen(lot);
        fen::add(page_value, value);
        fen::add(total_value, value);
        append_row(template_row);
        const int row = row_count() - 1;
        // The entries line up with columns by index; entries 4–9 are the figures.
        const QString texts[] = {lot.ruku_riqi.format(u"%Y-%m-%d"),
                                 lot.name,
                                 lot.danwei,
                                 lot.guige,
                                 format_amount(lot.price),
                                 format_amount_trimmed(lot.num),
                                 format_amount(lot.chuku_price),
                                 format_amount_trimmed(lot.num - lot.kucun_num),
                                 format_amount_trimmed(lot.kucun_num),
                                 fen_text(value)};
        for (int c = 0; c < int(std::size(columns)); ++c)
            put(*this, row, c, texts[c], song(14), columns[c].format);
        set_row_kinds(row, body_kinds);
        // The page shows two decimals; the export writes the figures as stored under them (the
        // quantity issued as the exact difference of the stored two).
        const double exact[] = {lot.price, lot.num, lot.chuku_price,
                                exact_difference(lot.num, lot.kucun_num), lot.kucun_num};
        // exact[i] goes to column 4 + i: price 4, num 5, chuku_price 6, issued 7, stock 8. The
        // value in column 9 gets no exact figure.
        for (int i = 0; i < int(std::size(exact)); ++i)
            set_exact_number(row, 4 + i, exact[i]);
        if (++on_page == rows_per_page)
            close_page();
    }
    // Short pages are padded to 24 rows so the closing rows sit where a full page's do.
    if (on_page > 0) {
        while (on_page < rows_per_page) {
            append_row(template_row);
            ++on_page;
        }
        close_page();
    }
}
