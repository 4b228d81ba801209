#include "platform/sheet/xlsx_file.h"

#include "platform/sheet/worksheet.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <memory>
#include <unordered_set>
#include <vector>

namespace sheet {

namespace {

struct workbook_free {
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};
using workbook_ptr = std::unique_ptr<lxw_workbook, workbook_free>;

// The library prints doubles with printf, so under a decimal-comma locale the file would hold
// "12,5" and every number would be lost. This thread writes under the "C" locale (numbers only
// need LC_NUMERIC; the library depends on no other category).
class c_numeric_locale {
public:
    c_numeric_locale()
        : m_c(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))),
          m_previous(m_c ? uselocale(m_c) : static_cast<locale_t>(nullptr))
    {
    }
    ~c_numeric_locale()
    {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    c_numeric_locale(const c_numeric_locale&) = delete;
    c_numeric_locale& operator=(const c_numeric_locale&) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

std::uint8_t lxw_horizontal(h_align a)
{
    switch (a) {
    case h_align::left: return LXW_ALIGN_LEFT;
    case h_align::center: return LXW_ALIGN_CENTER;
    case h_align::right: return LXW_ALIGN_RIGHT;
    case h_align::general: break;
    }
    return LXW_ALIGN_NONE;
}

std::uint8_t lxw_vertical(v_align a)
{
    switch (a) {
    case v_align::top: return LXW_ALIGN_VERTICAL_TOP;
    case v_align::center: return LXW_ALIGN_VERTICAL_CENTER;
    case v_align::bottom: break;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

lxw_color_t lxw_colour(QRgb c)
{
    const lxw_color_t rgb = c & 0xffffffu;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb; // 0 means "unset" to the library
}

lxw_format* make_format(lxw_workbook* wb, const cell_style& s)
{
    lxw_format* f = workbook_add_format(wb);
    if (!f)
        return nullptr;
    if (!s.font_name.isEmpty())
        format_set_font_name(f, s.font_name.toUtf8().constData());
    if (s.font_size > 0)
        format_set_font_size(f, s.font_size);
    if (s.bold)
        format_set_bold(f);
    if (s.horizontal != h_align::general)
        format_set_align(f, lxw_horizontal(s.horizontal));
    if (s.vertical != v_align::bottom)
        format_set_align(f, lxw_vertical(s.vertical));
    if (s.wrap_text)
        format_set_text_wrap(f);
    if (s.shrink_to_fit)
        format_set_shrink(f);
    if (!s.number_format.isEmpty())
        format_set_num_format(f, s.number_format.toUtf8().constData());
    using setter = void (*)(lxw_format*, std::uint8_t);
    using colour_setter = void (*)(lxw_format*, lxw_color_t);
    const struct {
        edge side;
        setter style;
        colour_setter colour;
    } sides[] = {{edge::left, format_set_left, format_set_left_color},
                 {edge::top, format_set_top, format_set_top_color},
                 {edge::bottom, format_set_bottom, format_set_bottom_color},
                 {edge::right, format_set_right, format_set_right_color}};
    for (const auto& side : sides) {
        const border& b = s.borders[side_index(side.side)];
        if (b.line == line_style::thin) {
            side.style(f, LXW_BORDER_THIN);
            side.colour(f, lxw_colour(b.colour));
        }
    }
    return f;
}

QString reason(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Why the file could not be written: a full disk in our words, other faults as the library
// names them.
QString closing_reason(lxw_error error, int system_error)
{
    const bool file_error = error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE
                            || error == LXW_ERROR_ZIP_FILE_ADD
                            || error == LXW_ERROR_CREATING_XLSX_FILE;
    if (file_error && (system_error == ENOSPC || system_error == EDQUOT))
        return QStringLiteral("磁盘空间不足，文件没有写完。");
    return reason(error);
}

QString cell_reason(int row, int column, lxw_error error)
{
    return QStringLiteral("%1: %2").arg(cell_range(row, column).a1(), reason(error));
}

} // namespace

QString save_xlsx(const worksheet& sheet, const QString& path)
{
    if (!sheet.fault().isEmpty())
        return sheet.fault();

    const c_numeric_locale c_numbers;
    const QByteArray file = QFile::encodeName(path);
    workbook_ptr wb(workbook_new(file.constData()));
    if (!wb)
        return QStringLiteral("内存不足");
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
    if (!ws)
        return QStringLiteral("内存不足");

    // Formats belong to the workbook; one per style the sheet uses.
    std::vector<lxw_format*> formats;
    const auto format_of = [&](std::uint32_t style) {
        if (formats.size() <= style)
            formats.resize(style + 1, nullptr);
        if (!formats[style])
            formats[style] = make_format(wb.get(), sheet.style(style));
        return formats[style];
    };

    QString failure;
    const auto check = [&](lxw_error error, const auto& describe) {
        if (error != LXW_NO_ERROR && failure.isEmpty())
            failure = describe(error);
    };

    // Merges first: merging writes blanks over the block, which the cells then overwrite.
    for (const cell_range& m : sheet.merges()) {
        const cell* top_left = sheet.find(m.first_row(), m.first_column());
        check(worksheet_merge_range(ws, lxw_row_t(m.first_row() - 1),
                                    lxw_col_t(m.first_column() - 1), lxw_row_t(m.last_row() - 1),
                                    lxw_col_t(m.last_column() - 1), "",
                                    format_of(top_left ? top_left->style : 0)),
              [&](lxw_error e) { return QStringLiteral("%1: %2").arg(m.a1(), reason(e)); });
    }

    // Cells a merge hides behind its top-left cell keep their formats but show no value.
    std::unordered_set<std::int64_t> hidden_cells;
    const auto key = [](int row, int column) { return std::int64_t(row) * max_columns + column; };
    for (const cell_range& m : sheet.merges())
        for (int row = m.first_row(); row <= m.last_row(); ++row)
            for (int column = m.first_column(); column <= m.last_column(); ++column)
                if (row != m.first_row() || column != m.first_column())
                    hidden_cells.insert(key(row, column));

    sheet.for_each_cell([&](int row, int column, const cell& c) {
        if (!failure.isEmpty())
            return;
        const bool hidden = hidden_cells.contains(key(row, column));
        if (std::holds_alternative<std::monostate>(c.value) || hidden) {
            if (c.style != 0 || hidden)
                check(worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                            format_of(c.style)),
                      [&](lxw_error e) { return cell_reason(row, column, e); });
            return;
        }
        lxw_format* f = format_of(c.style);
        if (const double* number = std::get_if<double>(&c.value)) {
            check(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(column - 1), *number,
                                         f),
                  [&](lxw_error e) { return cell_reason(row, column, e); });
        } else {
            const QByteArray text = std::get<QString>(c.value).toUtf8();
            check(worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                         text.constData(), f),
                  [&](lxw_error e) { return cell_reason(row, column, e); });
        }
    });

    for (const auto& [column, width] : sheet.column_widths())
        check(worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width,
                                   nullptr),
              [&](lxw_error e) { return reason(e); });
    for (const auto& [row, height] : sheet.row_heights())
        check(worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr),
              [&](lxw_error e) { return reason(e); });

    if (const auto at = sheet.frozen_at())
        worksheet_freeze_panes(ws, lxw_row_t(at->first_row() - 1),
                               lxw_col_t(at->first_column() - 1));
    if (const auto titles = sheet.print_title_rows())
        check(worksheet_repeat_rows(ws, lxw_row_t(titles->first - 1),
                                    lxw_row_t(titles->second - 1)),
              [&](lxw_error e) { return reason(e); });
    if (sheet.paper_size() > 0 && sheet.paper_size() <= 255)
        worksheet_set_paper(ws, std::uint8_t(sheet.paper_size()));
    if (const auto o = sheet.page_orientation()) {
        if (*o == orientation::landscape)
            worksheet_set_landscape(ws);
        else
            worksheet_set_portrait(ws);
    }
    if (const auto m = sheet.margins())
        worksheet_set_margins(ws, m->left / 72.0, m->right / 72.0, m->top / 72.0,
                              m->bottom / 72.0);

    if (!failure.isEmpty())
        return failure;
    // Closing writes the file and frees the workbook, whatever the outcome.
    const lxw_error closed = workbook_close(wb.release());
    const int system_error = errno; // the zip writer's, which the library leaves in errno
    if (closed != LXW_NO_ERROR)
        return closing_reason(closed, system_error);
    return {};
}

} // namespace sheet
