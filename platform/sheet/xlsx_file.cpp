#include "platform/sheet/xlsx_file.h"

#include "platform/sheet/rows_files.h"
#include "platform/sheet/worksheet.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>
#include <xlsxwriter/third_party/zip.h>

#include <cerrno>
#include <dlfcn.h>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace sheet {

namespace {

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

// Why the file could not be written: a system failure in our words, other faults as the
// library names them.
QString closing_reason(lxw_error error, int system_error)
{
    const bool file_error = error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE
                            || error == LXW_ERROR_ZIP_FILE_ADD
                            || error == LXW_ERROR_CREATING_XLSX_FILE
                            || error == LXW_ERROR_CREATING_TMPFILE;
    if (file_error && system_error != 0)
        return file_error_reason(system_error);
    return reason(error);
}

} // namespace

QString file_error_reason(int system_error)
{
    switch (system_error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足，文件没有写完。");
    case EFBIG:
        return QStringLiteral("文件超出了允许的大小，文件没有写完。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有在此文件夹中写入文件的权限。");
    case EROFS:
        return QStringLiteral("此文件夹所在的磁盘是只读的。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case ENOMEM:
        return QStringLiteral("内存不足");
    default:
        break;
    }
    return QStringLiteral("系统错误（%1）。").arg(system_error);
}

xlsx_stream::xlsx_stream(const QString& path, const QString& temp_folder)
    : m_temp_folder(QFile::encodeName(temp_folder.isEmpty() ? QFileInfo(path).absolutePath()
                                                            : temp_folder))
{
    const c_numeric_locale c_numbers;
    const QByteArray file = QFile::encodeName(path);
    // Rows go to a temporary file as they are written, so the library holds one row at a time.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_temp_folder.data();
    errno = 0;
    m_wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* first = m_wb ? workbook_add_worksheet(m_wb, nullptr) : nullptr;
    if (first)
        m_sheets.push_back({first, {}, 1});
    else
        m_failure = errno != 0 && errno != ENOMEM ? file_error_reason(errno) : QStringLiteral("内存不足");
}

xlsx_stream::~xlsx_stream()
{
    // An abandoned workbook is not written: what the library holds is freed and its rows files
    // closed, so nothing of it stays open or takes room.
    if (!m_wb)
        return;
    for (const sheet_state& s : m_sheets)
        close_rows(s.ws);
    lxw_workbook_free(m_wb);
}

int xlsx_stream::add_sheet()
{
    if (!m_failure.isEmpty() || !m_wb)
        return -1;
    errno = 0;
    lxw_worksheet* ws = workbook_add_worksheet(m_wb, nullptr);
    if (!ws) {
        m_failure = errno != 0 && errno != ENOMEM ? file_error_reason(errno) : QStringLiteral("内存不足");
        return -1;
    }
    m_sheets.push_back({ws, {}, 1});
    return int(m_sheets.size()) - 1;
}

lxw_format* xlsx_stream::format_of(sheet_state& out, const worksheet& sheet, std::uint32_t style)
{
    if (out.formats.size() <= style)
        out.formats.resize(style + 1, nullptr);
    if (!out.formats[style])
        out.formats[style] = make_format(m_wb, sheet.style(style));
    return out.formats[style];
}

// The library does not look at its writes to the rows' temporary file: a failed one (no room
// left) would leave a workbook with rows missing that still closes without a fault.
void xlsx_stream::check_temporary_data(const sheet_state& out)
{
    FILE* rows = rows_file_of(out.ws);
    if (!rows || !m_failure.isEmpty())
        return;
    errno = 0;
    if (std::fflush(rows) != 0 || std::ferror(rows))
        m_failure = file_error_reason(errno != 0 ? errno : EIO);
}

void xlsx_stream::check(int code, const QString& where)
{
    const auto error = lxw_error(code);
    if (error != LXW_NO_ERROR && m_failure.isEmpty())
        m_failure = where.isEmpty() ? reason(error) : QStringLiteral("%1: %2").arg(where, reason(error));
}

QString xlsx_stream::write_rows(const worksheet& sheet, int last_row, int index)
{
    if (!m_failure.isEmpty())
        return m_failure;
    if (!sheet.fault().isEmpty())
        return m_failure = sheet.fault();
    if (index < 0 || index >= int(m_sheets.size()))
        return m_failure = QStringLiteral("内存不足");
    sheet_state& out = m_sheets[std::size_t(index)];
    lxw_worksheet* const ws = out.ws;
    const c_numeric_locale c_numbers;
    const int first_row = out.next_row;

    // The merges meeting these rows: cells they hide keep their formats but show no value,
    // and cells of a block that nothing was set on take its top-left cell's format. A merge
    // is declared once its last row is reached, after every earlier row has gone to the file.
    std::map<int, std::vector<const cell_range*>> meeting;
    for (const cell_range& m : sheet.merges()) {
        if (m.last_row() < first_row || m.first_row() > last_row)
            continue;
        for (int row = std::max(m.first_row(), first_row); row <= std::min(m.last_row(), last_row); ++row)
            meeting[row].push_back(&m);
    }

    std::vector<int> rows;
    sheet.for_each_row_between(first_row, last_row, [&](int row) { rows.push_back(row); });
    for (const auto& [row, height] : sheet.row_heights())
        if (row >= first_row && row <= last_row)
            rows.push_back(row);
    for (const auto& entry : meeting)
        rows.push_back(entry.first);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    for (const int row : rows) {
        const lxw_row_t r = lxw_row_t(row - 1);
        if (const auto h = sheet.row_heights().find(row); h != sheet.row_heights().end())
            check(worksheet_set_row(ws, r, h->second, nullptr), {});
        const auto merges = meeting.find(row);
        const auto hidden = [&](int column) {
            if (merges == meeting.end())
                return false;
            for (const cell_range* m : merges->second)
                if (m->contains(row, column) && !(row == m->first_row() && column == m->first_column()))
                    return true;
            return false;
        };
        const std::vector<cell>* cells = sheet.row(row);
        const int width = cells ? int(cells->size()) : 0;
        for (int column = 1; column <= width && m_failure.isEmpty(); ++column) {
            const cell& c = (*cells)[std::size_t(column - 1)];
            const lxw_col_t col = lxw_col_t(column - 1);
            const auto check_cell = [&](int code) {
                if (code != LXW_NO_ERROR) // the cell's name is made only for a failure
                    check(code, cell_range(row, column).a1());
            };
            const bool is_hidden = hidden(column);
            if (std::holds_alternative<std::monostate>(c.value) || is_hidden) {
                if (c.style != 0 || is_hidden)
                    check_cell(worksheet_write_blank(ws, r, col, format_of(out, sheet, c.style)));
            } else if (const double* number = std::get_if<double>(&c.value)) {
                check_cell(worksheet_write_number(ws, r, col, *number, format_of(out, sheet, c.style)));
            } else {
                // A NUL would end the library's C string there, and no XML can hold one: the
                // text goes whole without it, as the screens show it (they draw nothing for it).
                const QString& value = std::get<QString>(c.value);
                const QByteArray text =
                    value.contains(QChar(0)) ? QString(value).remove(QChar(0)).toUtf8() : value.toUtf8();
                check_cell(worksheet_write_string(ws, r, col, text.constData(), format_of(out, sheet, c.style)));
            }
        }
        if (merges == meeting.end())
            continue;
        for (const cell_range* m : merges->second) {
            // Cells of the block past the row's last set cell: the top-left cell's format.
            for (int column = std::max(m->first_column(), width + 1); column <= m->last_column(); ++column) {
                const cell* top_left = sheet.find(m->first_row(), m->first_column());
                const int written = worksheet_write_blank(ws, r, lxw_col_t(column - 1),
                                                          format_of(out, sheet, top_left ? top_left->style : 0));
                if (written != LXW_NO_ERROR)
                    check(written, cell_range(row, column).a1());
            }
            // No format: the declaration writes nothing over the cells already written.
            if (m->last_row() == row) {
                const int merged = worksheet_merge_range(ws, lxw_row_t(m->first_row() - 1),
                                                         lxw_col_t(m->first_column() - 1), r,
                                                         lxw_col_t(m->last_column() - 1), "", nullptr);
                if (merged != LXW_NO_ERROR)
                    check(merged, m->a1());
            }
        }
    }
    out.next_row = std::max(out.next_row, last_row + 1);
    check_temporary_data(out);
    return m_failure;
}

QString xlsx_stream::finish(const worksheet& sheet)
{
    return finish(std::vector<const worksheet*>{&sheet});
}

QString xlsx_stream::finish(const std::vector<const worksheet*>& sheets)
{
    if (!m_wb)
        return m_failure;
    const c_numeric_locale c_numbers; // the library prints the sheets' sizes as it closes
    for (std::size_t i = 0; i < sheets.size() && i < m_sheets.size(); ++i)
        finish_sheet(int(i), *sheets[i]); // each sheet's last rows checked as they go out
    // Closing writes the file and frees the workbook, whatever the outcome; the rows files it
    // leaves open go with `lent`.
    std::vector<std::unique_ptr<lent_rows>> lent;
    for (const sheet_state& s : m_sheets)
        lent.push_back(std::make_unique<lent_rows>(s.ws));
    errno = 0;
    const lxw_error closed = workbook_close(m_wb);
    const int system_error = errno; // the zip writer's, which the library leaves in errno
    m_wb = nullptr;
    m_sheets.clear();
    lent.clear();
    if (m_failure.isEmpty() && closed != LXW_NO_ERROR)
        m_failure = closing_reason(closed, system_error);
    return m_failure;
}

void xlsx_stream::finish_sheet(int index, const worksheet& sheet)
{
    write_rows(sheet, max_rows, index);
    lxw_worksheet* const ws = m_sheets[std::size_t(index)].ws;
    const c_numeric_locale c_numbers;
    for (const auto& [column, width] : sheet.column_widths())
        check(worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width,
                                   nullptr),
              {});
    if (const auto at = sheet.frozen_at())
        worksheet_freeze_panes(ws, lxw_row_t(at->first_row() - 1),
                               lxw_col_t(at->first_column() - 1));
    if (const auto titles = sheet.print_title_rows())
        check(worksheet_repeat_rows(ws, lxw_row_t(titles->first - 1),
                                    lxw_row_t(titles->second - 1)),
              {});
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
}

QString save_xlsx(const worksheet& sheet, const QString& path)
{
    if (!sheet.fault().isEmpty())
        return sheet.fault();
    xlsx_stream out(path);
    return out.finish(sheet);
}

} // namespace sheet

// The library deflates every part at zlib's default level and offers no other. The sheet of a
// long ledger holds tens of megabytes of XML, which zlib's fastest level packs about four times
// as fast into a third more bytes: the library's call that opens a part of the zip comes here
// and goes on to minizip with that level.
extern "C" __attribute__((visibility("default"))) int zipOpenNewFileInZip4_64(
    zipFile file, const char* filename, const zip_fileinfo* zipfi, const void* extrafield_local,
    uInt size_extrafield_local, const void* extrafield_global, uInt size_extrafield_global,
    const char* comment, int method, int level, int raw, int windowBits, int memLevel,
    int strategy, const char* password, uLong crcForCrypting, uLong versionMadeBy,
    uLong flagBase, int zip64)
{
    using open_part = int (*)(zipFile, const char*, const zip_fileinfo*, const void*, uInt,
                              const void*, uInt, const char*, int, int, int, int, int, int,
                              const char*, uLong, uLong, uLong, int);
    static const auto minizip =
        reinterpret_cast<open_part>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!minizip)
        return ZIP_INTERNALERROR;
    return minizip(file, filename, zipfi, extrafield_local, size_extrafield_local,
                   extrafield_global, size_extrafield_global, comment, method,
                   method == Z_DEFLATED ? Z_BEST_SPEED : level, raw, windowBits, memLevel,
                   strategy, password, crcForCrypting, versionMadeBy, flagBase, zip64);
}
