/*
 * Stores the list's rows in a deque and keeps the attached view informed. Each mutator wraps its
 * change in the matching begin/end notification pair unless a batch is open; in that case the
 * beginResetModel of begin_batch and the endResetModel of end_batch cover every change at once.
 * The focus is held twice, as the lvis_focused bit of a row's state and as m_focus_row, and
 * inserts, deletes and sorts keep the two aligned. Rows put from a cell source have no texts, so
 * text() asks the source with the row's item data; this lets a list grow in batches and take a new
 * source at the end.
 */
#include "platform/ui/qzv_list_model.h"

#include <algorithm>
#include <numeric>

namespace ui {

void qzv_list_model::begin_batch()
{
    // A second begin_batch while one is open does nothing, so one end_batch closes it and the view
    // sees a single reset.
    if (m_batching)
        return;
    m_batching = true;
    beginResetModel();
}

bool qzv_list_model::end_batch()
{
    // False tells the caller that no reset was sent.
    if (!m_batching)
        return false;
    m_batching = false;
    endResetModel();
    return true;
}

int qzv_list_model::insert_column(int index, const column& c)
{
    // With 5 columns, an index of 9 becomes 5 (append) and -2 becomes 0.
    index = std::clamp(index, 0, column_count());
    if (!m_batching)
        beginInsertColumns({}, index, index);
    m_columns.insert(m_columns.begin() + index, c);
    // Rows whose texts end before the index have nothing to shift, because their missing cells
    // already read empty. Longer rows get an empty cell so that later columns keep their texts.
    for (row& r : m_rows) {
        if (static_cast<int>(r.texts.size()) > index)
            r.texts.insert(r.texts.begin() + index, QString());
    }
    if (!m_batching)
        endInsertColumns();
    return index;
}

bool qzv_list_model::delete_column(int index)
{
    if (index < 0 || index >= column_count())
        return false;
    if (!m_batching)
        beginRemoveColumns({}, index, index);
    m_columns.erase(m_columns.begin() + index);
    for (row& r : m_rows) {
        if (static_cast<int>(r.texts.size()) > index)
            r.texts.erase(r.texts.begin() + index);
    }
    if (!m_batching)
        endRemoveColumns();
    return true;
}

int qzv_list_model::insert_row(int index, const QString& text)
{
    index = std::clamp(index, 0, row_count());
    if (!m_batching)
        beginInsertRows({}, index, index);
    row r;
    r.texts.push_back(text);
    m_rows.insert(m_rows.begin() + index, std::move(r));
    // A focus at or below the new row moves down one. A focus of -1 stays, since the clamped index
    // is never negative.
    if (m_focus_row >= index)
        ++m_focus_row;
    if (!m_batching)
        endInsertRows();
    return index;
}

bool qzv_list_model::delete_row(int index)
{
    if (!valid_row(index))
        return false;
    if (!m_batching)
        beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    // Deleting the focused row leaves no focus; a focus below it moves up one.
    if (m_focus_row == index)
        m_focus_row = -1;
    else if (m_focus_row > index)
        --m_focus_row;
    if (!m_batching)
        endRemoveRows();
    return true;
}

void qzv_list_model::delete_all_rows()
{
    if (!m_batching)
        beginResetModel();
    // Swapped, not cleared: a long list's storage goes with its rows.
    std::deque<row>().swap(m_rows);
    // Forgetting the source means rows without texts read empty from now on.
    m_source = nullptr;
    m_focus_row = -1;
    if (!m_batching)
        endResetModel();
}

void qzv_list_model::put_source_rows(int count, cell_source source)
{
    if (!m_batching)
        beginResetModel();
    // A negative count gives an empty list. Item data is the row's position, so row i reads
    // source(i, column).
    std::deque<row> rows(static_cast<size_t>(std::max(0, count)));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].data = i;
    m_rows = std::move(rows);
    m_source = std::move(source);
    m_focus_row = -1;
    if (!m_batching)
        endResetModel();
}

void qzv_list_model::append_source_rows(int count)
{
    const int first = row_count();
    // With 100 rows, a count of 80 or 100 does nothing, while 150 adds rows 100 to 149 with item
    // data 100 to 149.
    if (count <= first)
        return;
    if (!m_batching)
        beginInsertRows({}, first, count - 1);
    m_rows.resize(static_cast<size_t>(count));
    for (int i = first; i < count; ++i)
        m_rows[static_cast<size_t>(i)].data = quintptr(i);
    if (!m_batching)
        endInsertRows();
}

void qzv_list_model::finish_source_rows(int count, cell_source source)
{
    // The source is set before the append, so new rows already read from it. shown is taken before
    // the append, so dataChanged covers only the old rows; append_source_rows announces the new
    // ones.
    m_source = std::move(source);
    const int shown = row_count();
    append_source_rows(count);
    // Skipped in a batch, since end_batch resets anyway, and with no rows or no columns, where
    // index(0, 0) would not exist.
    if (!m_batching && shown > 0 && column_count() > 0)
        emit dataChanged(index(0, 0), index(shown - 1, column_count() - 1), {Qt::DisplayRole});
}

bool qzv_list_model::set_text(int r, int col, const QString& text)
{
    if (!valid_row(r) || col < 0 || col >= column_count())
        return false;
    auto& texts = m_rows[static_cast<size_t>(r)].texts;
    // Setting column 3 of a row holding only column 0 pads columns 1 and 2 with empty strings.
    if (static_cast<int>(texts.size()) <= col)
        texts.resize(static_cast<size_t>(col) + 1);
    texts[static_cast<size_t>(col)] = text;
    if (!m_batching) {
        const QModelIndex i = index(r, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    return true;
}

QString qzv_list_model::text(int r, int col) const
{
    if (!valid_row(r) || col < 0)
        return {};
    const row& at = m_rows[static_cast<size_t>(r)];
    // Only rows with no texts at all read from the source. Once set_text gives a source row a
    // text, its other columns read from its own texts, which are empty.
    if (at.texts.empty() && m_source)
        return col < column_count() ? m_source(at.data, col) : QString();
    return col < static_cast<int>(at.texts.size()) ? at.texts[static_cast<size_t>(col)] : QString();
}

bool qzv_list_model::set_item_data(int r, quintptr data)
{
    if (!valid_row(r))
        return false;
    m_rows[static_cast<size_t>(r)].data = data;
    return true;
}

quintptr qzv_list_model::item_data(int r) const
{
    // Returns 0 for a row out of range, the same value a row may hold as data.
    return valid_row(r) ? m_rows[static_cast<size_t>(r)].data : 0;
}

unsigned qzv_list_model::state(int r) const
{
    return valid_row(r) ? m_rows[static_cast<size_t>(r)].state : 0;
}

bool qzv_list_model::set_state(int r, unsigned state, unsigned mask)
{
    if (!valid_row(r))
        return false;
    // Focusing r takes the bit from the old focus row, so at most one row carries it. Unfocusing a
    // row that does not hold the focus leaves m_focus_row alone.
    if (mask & lvis_focused) {
        if (state & lvis_focused) {
            if (m_focus_row >= 0 && m_focus_row != r)
                m_rows[static_cast<size_t>(m_focus_row)].state &= ~lvis_focused;
            m_focus_row = r;
        } else if (m_focus_row == r) {
            m_focus_row = -1;
        }
    }
    unsigned& s = m_rows[static_cast<size_t>(r)].state;
    // For example, with state s = focused|selected, state = 0 and mask = lvis_selected, s becomes
    // lvis_focused.
    s = (s & ~mask) | (state & mask);
    return true;
}

std::vector<int> qzv_list_model::selected_rows() const
{
    std::vector<int> out;
    for (int r = 0; r < row_count(); ++r) {
        if (m_rows[static_cast<size_t>(r)].state & lvis_selected)
            out.push_back(r);
    }
    return out;
}

int qzv_list_model::selected_count() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const row& r) {
        return (r.state & lvis_selected) != 0;
    }));
}

void qzv_list_model::sort_rows(const std::function<bool(int, int)>& less_by_index)
{
    // The comparator receives positions from before the sort, so the caller compares the values
    // stored there. The stable sort keeps equal rows in their old order.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less_by_index);
    std::deque<row> sorted;
    for (int i : order)
        sorted.push_back(std::move(m_rows[static_cast<size_t>(i)]));
    if (!m_batching)
        beginResetModel();
    m_rows = std::move(sorted);
    // The focused row has moved, so it is found again by scanning for its bit.
    m_focus_row = -1;
    for (int r = 0; r < row_count(); ++r) {
        if (m_rows[static_cast<size_t>(r)].state & lvis_focused) {
            m_focus_row = r;
            break;
        }
    }
    if (!m_batching)
        endResetModel();
}

int qzv_list_model::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : row_count();
}

int qzv_list_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count();
}

QVariant qzv_list_model::data(const QModelIndex& index, int role) const
{
    // Only the display role is answered; for the others the view uses its defaults.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text(index.row(), index.column());
}

QVariant qzv_list_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= column_count())
        return {};
    const column& c = m_columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return c.heading;
    if (role == Qt::TextAlignmentRole) {
        // Any format other than center or right aligns left.
        const int h = c.format == lvcfmt_center ? Qt::AlignHCenter
                      : c.format == lvcfmt_right ? Qt::AlignRight
                                                 : Qt::AlignLeft;
        return QVariant::fromValue(static_cast<int>(h | Qt::AlignVCenter));
    }
    return {};
}

} // namespace ui
