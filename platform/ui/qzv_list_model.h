#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace ui {

// Column formats, numbered as the platform's list-column formats.
enum list_column_format { lvcfmt_left = 0, lvcfmt_right = 1, lvcfmt_center = 2 };
// Item states, numbered as the platform's list-item states.
enum list_item_state : unsigned { lvis_focused = 0x1, lvis_selected = 0x2 };

// The rows of a CQzvListCtrl: texts per column, one item data value and the item state per
// row. The rows are the truth; the view's selection model mirrors the states.
//
// Rows put from a cell source keep no texts: a cell's text is source(item data, column),
// asked when it is drawn or read, so a long list costs its item data and state a row.
//
// While a batch is open (between begin_batch and end_batch) changes send no per-row signals;
// end_batch resets the model once. Outside a batch every change is announced as it happens.
class qzv_list_model : public QAbstractTableModel {
public:
    struct column {
        QString heading;
        int format = lvcfmt_left;
    };

    explicit qzv_list_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void begin_batch();
    // Returns true when a batch was open.
    bool end_batch();
    bool batching() const { return m_batching; }

    int row_count() const { return static_cast<int>(m_rows.size()); }
    int column_count() const { return static_cast<int>(m_columns.size()); }

    // Inserts at `index` clamped to the ends; returns the index used.
    int insert_column(int index, const column& c);
    bool delete_column(int index);
    const column& column_at(int index) const { return m_columns[static_cast<size_t>(index)]; }

    int insert_row(int index, const QString& text);
    bool delete_row(int index);
    // Frees the rows' storage too, and forgets the cell source.
    void delete_all_rows();

    // Reads the texts of rows without their own from source(item data, column).
    using cell_source = std::function<QString(quintptr data, int column)>;
    // Replaces every row by `count` rows without texts, item data 0..count-1, no state.
    void put_source_rows(int count, cell_source source);
    // Rows put from the source so far, then more: rows up to `count` are added at the end
    // (item data their index), announced as inserted, so the view keeps its selection and
    // scrolling. A count not above row_count() changes nothing.
    void append_source_rows(int count);
    // The last of a list read in batches: `count` rows in all (those missing appended as above),
    // their texts from `source` from now on (the same records elsewhere); the rows, their
    // states and the view's selection stay.
    void finish_source_rows(int count, cell_source source);

    bool set_text(int row, int col, const QString& text);
    QString text(int row, int col) const;
    bool set_item_data(int row, quintptr data);
    quintptr item_data(int row) const;

    unsigned state(int row) const;
    // Changes the bits of `mask` to those of `state`; focusing a row takes the focus from the
    // row that had it. Returns false for a row out of range.
    bool set_state(int row, unsigned state, unsigned mask);
    int focused_row() const { return m_focus_row; }
    std::vector<int> selected_rows() const;
    int selected_count() const;

    // Stable sort: a row goes before another when less(a, b) holds; states move with the rows.
    void sort_rows(const std::function<bool(int, int)>& less_by_index);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct row {
        std::vector<QString> texts;
        quintptr data = 0;
        unsigned state = 0;
    };

    bool valid_row(int r) const { return r >= 0 && r < row_count(); }

    std::vector<column> m_columns;
    std::deque<row> m_rows; // a list read in batches grows without moving its rows
    cell_source m_source;
    int m_focus_row = -1;
    bool m_batching = false;
};

} // namespace ui
