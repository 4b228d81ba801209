#pragma once

#include <QComboBox>

#include <functional>

namespace ui {

// A combo box whose add_string keeps the entries in order of a sort key, as a sorted
// combo box of the platform does. The screens pass get_pinyin_text so Chinese entries sort
// by pinyin; without a key, texts compare ignoring case. Keys compare code unit by code unit;
// an entry whose key equals existing ones goes after them.
class sorted_combo_box : public QComboBox {
    Q_OBJECT
public:
    using sort_key = std::function<QString(const QString&)>;

    explicit sorted_combo_box(QWidget* parent = nullptr);

    void set_sorted(bool sorted) { m_sorted = sorted; }
    bool sorted() const { return m_sorted; }
    // Applies to later additions; existing entries are not moved.
    void set_sort_key(sort_key key) { m_key = std::move(key); }

    // Adds an entry at its sorted place (at the end when not sorted); returns its index.
    int add_string(const QString& text);
    // Item data of an entry (0 when none was set).
    void set_item_data(int index, quintptr data);
    quintptr item_data(int index) const;
    // Removes every entry and the edit text.
    void reset_content();

private:
    bool less(const QString& a, const QString& b) const;

    bool m_sorted = false;
    sort_key m_key;
};

// Empties the box, sets its sort key and adds every row's name at its sorted place with the
// row's id as item data; selects the first entry when select_first and there is one, else none.
template <class Rows>
void refill(sorted_combo_box& combo, const Rows& rows, sorted_combo_box::sort_key key,
            bool select_first)
{
    combo.set_sort_key(std::move(key));
    combo.reset_content();
    for (const auto& r : rows)
        combo.set_item_data(combo.add_string(r.name), quintptr(r.id));
    combo.setCurrentIndex(select_first && combo.count() > 0 ? 0 : -1);
}

} // namespace ui
