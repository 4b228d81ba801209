#include "exports/movement_register.h"

#include "data/money.h"

#include "platform/sheet/date_serial.h"
#include "platform/sheet/sheet_export.h"
#include "platform/sheet/worksheet.h"
#include "platform/ui/message_sink.h"

#include <algorithm>
#include <array>
#include <variant>

namespace {

using sheet::cell_range;

constexpr int columns = 16;
constexpr int first_data_row = 4;

// An amount: a number shown with 2 decimals.
struct register_amount {
    double value = 0;
};

// A cell of a data row: a text, a number, an amount, or a date (shown through "yyyy-m-d", empty
// when null; a day the spreadsheet cannot number, before 1 March 1900, as text so it reads back
// as stored).
using register_value = std::variant<QString, double, register_amount, ado::ole_date>;
using register_row = std::array<register_value, columns>;

struct heading {
    const char16_t* text;
    double width;
};

// The headings both registers share; columns 1 and 5 differ.
std::array<heading, columns> headings(const char16_t* date_heading, const char16_t* quantity_heading)
{
    return {{{date_heading, 8},
             {u"食品（原料）名称", 10},
             {u"生产日期或批号", 8},
             {u"生产企业名称", 10},
             {quantity_heading, 5},
             {u"单位", 5},
             {u"单价", 5},
             {u"总金额", 5},
             {u"供货商", 5},
             {u"联系地址或电话", 8},
             {u"供货商执照", 8},
             {u"食品流通许可证", 8.25},
             {u"其它凭证", 8},
             {u"产品保质截止日期", 8},
             {u"进货人", 7},
             {u"验收人", 7}}};
}

// An amount as the ledgers show it, rounded to the fen, under the 0.00 format (so the column
// adds up to the ledgers' totals), or the mark when its fen cannot be held.
register_value amount_cell(std::int64_t fen)
{
    if (fen == fen_overflow)
        return fen_overflow_mark;
    return register_amount{fen::to_amount(fen)};
}

// The columns both records fill alike, given the date, quantity, price and amount of the row.
template <typename Movement>
register_row row_of(const Movement& r, const ado::ole_date& day, double quantity, double price,
                    const register_value& amount)
{
    return {{day, r.name, r.shengchan_riqi, r.qiye_name, quantity, r.danwei, price, amount,
             r.gonghuoshang, r.ghs_lianxi, r.ghs_zhizhao, r.ghs_xukezheng, r.ghs_other_zheng,
             r.baozhi_riqi, r.caigou_user, r.ruku_user}};
}

const sheet::border thin_line{sheet::line_style::thin, 0xff000000};

void centre(sheet::worksheet& s, const cell_range& block)
{
    s.set_horizontal_alignment(block, sheet::h_align::center);
    s.set_vertical_alignment(block, sheet::v_align::center);
}

// The title and heading rows, the columns and the page set-up; the data rows follow from
// first_data_row.
void put_heading(sheet::worksheet& s, const std::array<heading, columns>& heads, const QString& title)
{
    s.freeze_panes(cell_range(2, 2));

    for (int c = 1; c <= columns; ++c) {
        const bool under_group = c >= 11 && c <= 13;
        const cell_range block = under_group ? cell_range(3, c) : cell_range(2, c, 3, c);
        if (!under_group)
            s.merge(block);
        s.set_column_width(block, heads[std::size_t(c - 1)].width);
        centre(s, block);
        s.set_wrap_text(block, true);
        s.set_value(block, QString::fromUtf16(heads[std::size_t(c - 1)].text));
    }
    const cell_range heading_rows(2, 1, 3, columns);
    s.set_font_name(heading_rows, QStringLiteral("宋体"));
    s.set_bold(heading_rows, true);
    s.set_font_size(heading_rows, 11);

    const cell_range title_row(1, 1, 1, columns);
    s.merge(title_row);
    centre(s, title_row);
    s.set_value(title_row, title);
    s.set_font_name(title_row, QStringLiteral("宋体"));
    s.set_bold(title_row, true);
    s.set_font_size(title_row, 24);
    s.set_shrink_to_fit(title_row, true);

    const cell_range group(2, 11, 2, 13);
    s.merge(group);
    centre(s, group);
    s.set_value(group, QStringLiteral("索证类型"));

    s.set_print_title_rows(1, 3);
    s.set_paper_size(sheet::paper_a4);
    s.set_orientation(sheet::orientation::landscape);
    const double margin = sheet::centimeters_to_points(1.5);
    s.set_margins({margin, margin, margin, margin});
    s.set_borders(heading_rows, thin_line);
    s.set_row_height(cell_range(1, 1), 33);
}

// A day the spreadsheet has no number for, as text that reads as the column's "yyyy-m-d".
QString day_text(const ado::ole_date& day)
{
    ado::ole_date::parts p;
    if (!day.get_parts(p))
        return {};
    return QStringLiteral("%1-%2-%3").arg(p.year, 4, 10, QChar(u'0')).arg(p.month).arg(p.day);
}

void put_row(sheet::worksheet& s, int row, const register_row& values)
{
    for (int c = 1; c <= columns; ++c) {
        const cell_range at(row, c);
        centre(s, at);
        s.set_shrink_to_fit(at, true);
        const register_value& v = values[std::size_t(c - 1)];
        if (const auto* day = std::get_if<ado::ole_date>(&v)) {
            s.set_number_format(at, QStringLiteral("yyyy-m-d"));
            if (day->is_valid() && sheet::has_date_serial(day->day_number()))
                s.set_value(at, day->day_number());
            else if (day->is_valid()) // a number would read back as another day, or none
                s.set_value(at, day_text(*day));
        } else if (const auto* number = std::get_if<double>(&v)) {
            s.set_value(at, *number);
        } else if (const auto* amount = std::get_if<register_amount>(&v)) {
            s.set_number_format(at, QStringLiteral("0.00"));
            s.set_value(at, amount->value);
        } else {
            s.set_value(at, std::get<QString>(v));
        }
    }
    // Its edges are shared with the row above, which thus stays until this one is made.
    s.set_borders(cell_range(row, 1, row, columns), thin_line);
}

// Rows made between two writes to the file, and between two words to the progress.
constexpr int rows_per_batch = 200;

bool write_register(const std::array<heading, columns>& heads, std::size_t count,
                    const std::function<register_row(std::size_t)>& row_at, const register_export& to)
{
    const auto tell = [&](const QString& text) {
        ui::show_message(text, QString(), ui::icon_exclamation, ui::buttons_ok, to.owner);
    };
    const int total = int(count);
    sheet::sheet_file file(to.file_name, to.folder);
    sheet::worksheet s;
    put_heading(s, heads, to.title);
    for (int done = 0; done < total;) {
        const int batch_end = std::min(total, done + rows_per_batch);
        for (; done < batch_end; ++done)
            put_row(s, first_data_row + done, row_at(std::size_t(done)));
        // The rows above the last one made are complete.
        if (!file.write_rows(s, first_data_row + done - 2))
            break; // finish says why
        if (to.progress && !to.progress(done, total))
            return false; // the unfinished file goes with `file`
    }
    const sheet::export_result result = file.finish(s, to.go_on);
    if (result.stopped)
        return false;
    if (!result.ok()) {
        tell(result.error);
        return false;
    }
    return true;
}

} // namespace

QString register_title(const QString& org_name, const QString& project)
{
    return org_name + QStringLiteral("食品采购索证与进货验收登记册(") + project + u')';
}

QString register_file_name(const QString& org_name, register_kind kind, const QString& project)
{
    QString name = org_name + QStringLiteral("食品采购索证与进货验收登记册-")
                   + (kind == register_kind::stock_in ? QStringLiteral("入库") : QStringLiteral("出库"));
    if (!project.isEmpty())
        name += u'(' + project + u')';
    return name;
}

bool export_stock_in_register(std::size_t count, const std::function<jgshipin_ruku(std::size_t)>& record_at,
                              const register_export& to)
{
    return write_register(
        headings(u"进货日期", u"数量"), count,
        [&](std::size_t i) {
            const jgshipin_ruku r = record_at(i);
            return row_of(r, r.caigou_riqi, r.num, r.price,
                          amount_cell(amount_fen(r.num, r.price)));
        },
        to);
}

bool export_stock_out_register(std::size_t count,
                               const std::function<jgshipin_chuku(std::size_t)>& record_at,
                               const register_export& to)
{
    return write_register(
        headings(u"出货日期", u"出库数量"), count,
        [&](std::size_t i) {
            const jgshipin_chuku r = record_at(i);
            return row_of(r, r.chuku_riqi, r.chuku_num, r.chuku_price,
                          amount_cell(amount_fen(r.chuku_num, r.chuku_price)));
        },
        to);
}
