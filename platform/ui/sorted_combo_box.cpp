#include "platform/ui/sorted_combo_box.h"

namespace ui {

sorted_combo_box::sorted_combo_box(QWidget* parent) : QComboBox(parent)
{
    // Entries typed into the edit never become entries of the list.
    setInsertPolicy(QComboBox::NoInsert);
}

bool sorted_combo_box::less(const QString& a, const QString& b) const
{
    if (m_key)
        return m_key(a).compare(m_key(b), Qt::CaseSensitive) < 0;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

int sorted_combo_box::add_string(const QString& text)
{
    int index = count();
    if (m_sorted) {
        // Upper bound: after every entry that does not sort after the new one.
        int low = 0, high = count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (less(text, itemText(mid)))
                high = mid;
            else
                low = mid + 1;
        }
        index = low;
    }
    // Inserting into an empty editable box would select the entry; the platform's box keeps
    // no selection until one is made.
    const int selected = currentIndex();
    const QString edit_text = isEditable() ? currentText() : QString();
    insertItem(index, text);
    if (selected < 0) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(edit_text);
    }
    return index;
}

void sorted_combo_box::set_item_data(int index, quintptr data)
{
    setItemData(index, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
}

quintptr sorted_combo_box::item_data(int index) const
{
    return static_cast<quintptr>(itemData(index, Qt::UserRole).toULongLong());
}

void sorted_combo_box::reset_content()
{
    clear();
    if (isEditable())
        setEditText(QString());
}

} // namespace ui
