/*
 * A table view that acts as a list control. A qzv_list_model holds the rows, texts, item data and
 * each row's selected and focused state, and the view's selection model mirrors that state. Calls
 * that change state write the model first and then push to the view under m_syncing, so that the
 * view's selectionChanged and currentChanged slots, which copy the user's changes back into the
 * model, ignore those echoes. Column widths are kept in m_widths and in the header. During a batch
 * opened by set_redraw(false), widths, selection and scrolling do not reach the view;
 * set_redraw(true) replays them when end_batch reports true.
 */
#include "platform/ui/qzv_list_ctrl.h"

#include "platform/ui/qzv_row_delegate.h"
#include "platform/fonts/face_map.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace ui {
namespace {

// Sets a flag for the duration of a scope.
class flag_guard {
public:
    // The old value is saved and restored rather than reset to false, so a nested guard leaves an
    // outer guard's true in place.
    explicit flag_guard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~flag_guard() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

CQzvListCtrl::CQzvListCtrl(QWidget* parent)
    : QTableView(parent), m_model(new qzv_list_model(this)), m_header(new CQzvCHeaderCtrl(this)),
      m_delegate(new qzv_row_delegate(this))
{
    // Not the template's font: the columns' widths in pixels were made for this size.
    setFont(fonts::screen_font());
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_delegate);

    // With row headings hidden and fixed in size, a minimum of 1 keeps update_row_height's value
    // from being raised to the style's minimum section size.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The selection keeps its colours when the list loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);

    // Grid lines and full-row selection are on by default; set_extended_style applies the grid
    // setting to the view.
    set_extended_style(lvs_ex_gridlines | lvs_ex_fullrowselect);
    update_row_height();

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQzvListCtrl::on_view_selection_changed);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CQzvListCtrl::on_view_current_changed);
    connect(m_header, &QHeaderView::sectionClicked, this, &CQzvListCtrl::column_clicked);
    // Only the user's drags of a header section are recorded in m_widths; resizes made by this
    // class run under m_syncing and are skipped, and the bounds check ignores sections that
    // m_widths does not cover.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_syncing && column >= 0 && column < static_cast<int>(m_widths.size()))
            m_widths[static_cast<size_t>(column)] = size;
    });
}

CQzvListCtrl::~CQzvListCtrl() = default;

void CQzvListCtrl::update_row_height()
{
    const QFontMetrics metrics(font());
    // Row height comes from the font height plus its leading, where a negative leading counts as
    // 0.
    m_row_height = row_height_for_text_height(metrics.height() + std::max(0, metrics.leading()));
    verticalHeader()->setDefaultSectionSize(m_row_height);
}

int CQzvListCtrl::insert_column(int column, const QString& heading, int format, int width)
{
    // The width is stored at the index the model returns, not the one requested, so that m_widths
    // stays parallel to the model's columns.
    const int index = m_model->insert_column(column, {heading, format});
    m_widths.insert(m_widths.begin() + index, width);
    // A negative width is stored but never applied, so the header's default size stays in place;
    // during a batch, apply_column_widths sets the width later.
    if (!m_model->batching() && width >= 0) {
        flag_guard guard(m_syncing);
        m_header->resizeSection(index, width);
    }
    return index;
}

bool CQzvListCtrl::delete_column(int column)
{
    if (!m_model->delete_column(column))
        return false;
    // The erase runs only after the model has accepted the column, so the index is in range here.
    m_widths.erase(m_widths.begin() + column);
    return true;
}

void CQzvListCtrl::set_column_width(int column, int width)
{
    if (column < 0 || column >= column_count())
        return;
    m_widths[static_cast<size_t>(column)] = width;
    if (!m_model->batching()) {
        flag_guard guard(m_syncing);
        m_header->resizeSection(column, width);
    }
}

int CQzvListCtrl::column_width(int column) const
{
    if (column < 0 || column >= column_count())
        return 0;
    // During a batch the header has not been resized yet, so the answer comes from m_widths, and a
    // negative entry reports the header's default size.
    if (m_model->batching())
        return m_widths[static_cast<size_t>(column)] >= 0 ? m_widths[static_cast<size_t>(column)]
                                                          : m_header->defaultSectionSize();
    return m_header->sectionSize(column);
}

// Runs when a batch ends and skips sections that already have their width.
void CQzvListCtrl::apply_column_widths()
{
    flag_guard guard(m_syncing);
    for (int c = 0; c < column_count(); ++c) {
        const int w = m_widths[static_cast<size_t>(c)];
        if (w >= 0 && m_header->sectionSize(c) != w)
            m_header->resizeSection(c, w);
    }
}

int CQzvListCtrl::insert_item(int item, const QString& text)
{
    flag_guard guard(m_syncing);
    return m_model->insert_row(item, text);
}

bool CQzvListCtrl::delete_item(int item)
{
    // The selected state is read before the row goes away, so it can decide whether
    // selection_changed is emitted.
    const bool was_selected = m_model->state(item) & lvis_selected;
    {
        flag_guard guard(m_syncing);
        if (!m_model->delete_row(item))
            return false;
        if (!m_model->batching()) {
            // The view may move its current index to a neighbour; the rows say where it is.
            const int focus = m_model->focused_row();
            // NoUpdate moves only the current index and leaves the view's selection as it is.
            selectionModel()->setCurrentIndex(focus >= 0 ? m_model->index(focus, 0) : QModelIndex(),
                                              QItemSelectionModel::NoUpdate);
        }
    }
    if (was_selected)
        emit selection_changed();
    return true;
}

bool CQzvListCtrl::delete_all_items()
{
    // selection_changed fires only when some row was selected before the rows were removed.
    const bool had_selection = m_model->selected_count() > 0;
    {
        flag_guard guard(m_syncing);
        m_model->delete_all_rows();
    }
    if (had_selection)
        emit selection_changed();
    return true;
}

void CQzvListCtrl::put_source_items(int count, qzv_list_model::cell_source source)
{
    // As in delete_all_items, selection_changed fires only when rows were selected before the
    // call.
    const bool had_selection = m_model->selected_count() > 0;
    {
        flag_guard guard(m_syncing);
        m_model->put_source_rows(count, std::move(source));
    }
    if (had_selection)
        emit selection_changed();
}

void CQzvListCtrl::append_source_items(int count)
{
    flag_guard guard(m_syncing);
    m_model->append_source_rows(count);
}

void CQzvListCtrl::finish_source_items(int count, qzv_list_model::cell_source source)
{
    {
        flag_guard guard(m_syncing);
        m_model->finish_source_rows(count, std::move(source));
    }
    // The row heading's sections grew in steps, with room to spare; made again, they fit.
    verticalHeader()->reset();
}

bool CQzvListCtrl::set_item_text(int item, int sub_item, const QString& text)
{
    return m_model->set_text(item, sub_item, text);
}

QString CQzvListCtrl::item_text(int item, int sub_item) const { return m_model->text(item, sub_item); }

bool CQzvListCtrl::set_item_data(int item, quintptr data) { return m_model->set_item_data(item, data); }

quintptr CQzvListCtrl::item_data(int item) const { return m_model->item_data(item); }

// An index outside the rows fails before either the model or the view is touched.
bool CQzvListCtrl::set_item_state(int item, unsigned state, unsigned mask)
{
    if (item < 0 || item >= item_count())
        return false;
    const bool selecting = (mask & lvis_selected) && (state & lvis_selected);
    // In single-selection mode the other rows are deselected in the model first, so that the model
    // holds at most one selected row.
    if (selecting && selectionMode() == QAbstractItemView::SingleSelection) {
        for (int other : m_model->selected_rows()) {
            if (other != item)
                m_model->set_state(other, 0, lvis_selected);
        }
    }
    m_model->set_state(item, state, mask);
    // During a batch only the model changes; push_states_to_view copies the states to the view
    // when the batch ends.
    if (!m_model->batching()) {
        flag_guard guard(m_syncing);
        if (mask & lvis_selected) {
            if (selecting && selectionMode() == QAbstractItemView::SingleSelection)
                selectionModel()->clearSelection();
            selectionModel()->select(m_model->index(item, 0),
                                     (selecting ? QItemSelectionModel::Select
                                                : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
        }
        if (mask & lvis_focused) {
            const int focus = m_model->focused_row();
            selectionModel()->setCurrentIndex(focus >= 0 ? m_model->index(focus, 0) : QModelIndex(),
                                              QItemSelectionModel::NoUpdate);
            viewport()->update();
        }
    }
    // Emitted whenever the mask includes the selected bit, even during a batch and even if the
    // row's state did not change.
    if (mask & lvis_selected)
        emit selection_changed();
    return true;
}

unsigned CQzvListCtrl::item_state(int item, unsigned mask) const { return m_model->state(item) & mask; }

void CQzvListCtrl::set_single_selection(bool single)
{
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
}

// A row outside the list fails; during a batch only the last requested row is kept and is scrolled
// to when the batch ends.
bool CQzvListCtrl::ensure_visible(int item, bool partial_ok)
{
    if (item < 0 || item >= item_count())
        return false;
    if (m_model->batching()) {
        m_pending_visible = item;
        m_pending_partial = partial_ok;
        return true;
    }
    const QModelIndex index = m_model->index(item, 0);
    // With partial_ok, a row with any pixel inside the viewport counts as visible and causes no
    // scroll.
    if (partial_ok) {
        const QRect r = visualRect(index);
        if (r.bottom() >= 0 && r.top() < viewport()->height())
            return true;
    }
    // Only the vertical position moves, as on the platform.
    const int x = horizontalScrollBar()->value();
    scrollTo(index, QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(x);
    return true;
}

void CQzvListCtrl::set_redraw(bool redraw)
{
    // Disabling updates as the batch begins keeps the view from painting rows while they change.
    if (!redraw) {
        m_model->begin_batch();
        setUpdatesEnabled(false);
        return;
    }
    if (m_model->end_batch()) {
        apply_column_widths();
        push_states_to_view();
        // m_pending_visible is cleared before the call, so the deferred row is scrolled to once
        // and the state is ready for the next batch.
        if (m_pending_visible >= 0) {
            const int item = m_pending_visible;
            m_pending_visible = -1;
            ensure_visible(item, m_pending_partial);
        }
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

bool CQzvListCtrl::sort_items(const std::function<int(quintptr, quintptr)>& compare)
{
    // The rows are compared by their item data through a wrapper around sort_items_ex.
    return sort_items_ex([&](int a, int b) { return compare(m_model->item_data(a), m_model->item_data(b)); });
}

bool CQzvListCtrl::sort_items_ex(const std::function<int(int, int)>& compare)
{
    if (!compare)
        return false;
    {
        flag_guard guard(m_syncing);
        // The three-way result is turned into a less-than predicate: a negative value puts a
        // before b.
        m_model->sort_rows([&](int a, int b) { return compare(a, b) < 0; });
    }
    if (!m_model->batching())
        push_states_to_view();
    return true;
}

void CQzvListCtrl::push_states_to_view()
{
    flag_guard guard(m_syncing);
    QItemSelection selection;
    const int last_column = std::max(0, column_count() - 1);
    const std::vector<int> rows = m_model->selected_rows();
    // Runs of entries that differ by one become a single range across all columns; for example,
    // selected rows {2, 3, 4, 7} give the ranges 2-4 and 7-7.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model->index(rows[i], 0), m_model->index(rows[j], last_column));
        i = j + 1;
    }
    // ClearAndSelect replaces the view's selection, so rows that are not selected in the model
    // lose their highlight.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const int focus = m_model->focused_row();
    selectionModel()->setCurrentIndex(focus >= 0 ? m_model->index(focus, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
}

void CQzvListCtrl::on_view_selection_changed(const QItemSelection& selected,
                                             const QItemSelection& deselected)
{
    // Changes made by this class are already in the model; only the user's own changes are copied
    // in.
    if (m_syncing)
        return;
    // Deselections are applied before selections, so a row listed in both ends up selected.
    for (const QItemSelectionRange& range : deselected) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            m_model->set_state(r, 0, lvis_selected);
    }
    for (const QItemSelectionRange& range : selected) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            m_model->set_state(r, lvis_selected, lvis_selected);
    }
    emit selection_changed();
}

void CQzvListCtrl::on_view_current_changed(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_syncing)
        return;
    // When the current index becomes invalid, the previous row loses its focused state in the
    // model.
    if (current.isValid())
        m_model->set_state(current.row(), lvis_focused, lvis_focused);
    else if (previous.isValid())
        m_model->set_state(previous.row(), 0, lvis_focused);
    // The focus frame spans the whole row.
    viewport()->update();
}

void CQzvListCtrl::set_extended_style(unsigned style)
{
    m_extended_style = style;
    // Turning on the header drag-drop style lets the user reorder columns by dragging their
    // headings.
    setShowGrid(style & lvs_ex_gridlines);
    m_header->setSectionsMovable(style & lvs_ex_headerdragdrop);
}

int CQzvListCtrl::hit_test(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    // The result is -1 when the point is over no cell, for example below the last row.
    return index.isValid() ? index.row() : -1;
}

void CQzvListCtrl::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Rows take their height from the font, so a font change recomputes it.
    if (event->type() == QEvent::FontChange)
        update_row_height();
}

bool CQzvListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A text cut at its cell's edge (the delegate draws it from text_indent on) shows whole.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? item_text(index.row(), index.column()) : QString();
    // The needed width counts the delegate's indent plus the text's advance in the list's font,
    // and is compared with the column's current width.
    const int needed = qzv_row_delegate::text_indent + QFontMetrics(font()).horizontalAdvance(text);
    // A blank text, a text that fits, or a point over no cell hides any tooltip; the event is
    // consumed in every case.
    if (!text.trimmed().isEmpty() && needed > columnWidth(index.column()))
        QToolTip::showText(help->globalPos(), text.trimmed(), viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

void CQzvListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling, with the row under the pointer or -1.
    emit item_double_clicked(hit_test(event->position().toPoint()));
}

void CQzvListCtrl::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        return;
    }
    // Shift extends and Ctrl only moves the focus, as Qt does; a plain key that could not move
    // on (the focus on the first or last row, or on a row no key selected) still selects it.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // For example, with row 3 selected and the focus on the last row, End cannot move, and the
    // code below selects the last row instead.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Nothing changes when exactly one row is selected and it is the current row.
    if (selected_count() == 1 && item_state(current.row(), lvis_selected))
        return;
    selectionModel()->select(current,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex CQzvListCtrl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A table's Home and End go to the ends of the row; a list's go to its first and last rows,
    // in the column the focus is in, so the list does not scroll sideways.
    if (action != MoveHome && action != MoveEnd)
        return QTableView::moveCursor(action, modifiers);
    // With Ctrl, the base moves to the first or last row but also to another column, so the column
    // of the current index is put back.
    const QModelIndex to = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    const QModelIndex from = currentIndex();
    if (!to.isValid() || !from.isValid())
        return to;
    return m_model->index(to.row(), from.column());
}

void CQzvListCtrl::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The whole viewport is repainted so that every row is drawn again with the new focus state.
    viewport()->update();
}

void CQzvListCtrl::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Same as focusInEvent: a repaint so the rows show that the list has lost the focus.
    viewport()->update();
}

} // namespace ui
