#pragma once

#include "platform/ado/ole_date.h"

#include <QString>

class QWidget;

namespace ui {

// Moves values between members and the controls of a dialog or form, found by id.
//
// from_controls reads and validates: a field that should hold a whole number and does not shows
// "请输入一个整数。", one that should hold a number "请输入一个数字。" (through the message sink,
// with the application's title, i.e. an empty caption), takes the focus (an edit selects its
// text), and the exchange stops there: that member and every member exchanged after it keep
// their values, and failed() tells the handler to stop. to_controls never fails.
//
// A missing control is a programming error: it is skipped.
class data_exchange {
public:
    enum direction { to_controls, from_controls };

    data_exchange(QWidget* host, direction dir) : m_host(host), m_dir(dir) {}

    direction dir() const { return m_dir; }
    bool saving() const { return m_dir == from_controls; }
    bool failed() const { return m_failed; }

    // Edit, static text, button caption, or the text an editable combo box shows. Written, an
    // edit shows the start of its text. Read back while it shows the text it was written with,
    // it gives the value written, exactly: a box of several lines shows CR LF, a lone CR and
    // the line and paragraph separators as its own line end, and a no-break space as a blank,
    // yet a text nobody changed comes back with them as they were.
    void text(int id, QString& value);
    // An edit holding a decimal integer.
    void integer(int id, int& value);
    // An edit holding a number, shown as "%.15g" in the C locale. Read back while it shows the
    // text it was written with and nobody edited it, it gives the value written, exactly (as a
    // date picker does).
    void number(int id, double& value);
    // A date picker: the picked date with the time of day the picker holds (see date_picker.h).
    // Read: the part being typed ends first; a typed text that gives no date shows
    // "请输入一个有效的日期。" and the exchange stops there (date_field.h).
    void date(int id, ado::ole_date& value);
    // A check box: 0 unchecked, 1 checked, 2 indeterminate.
    void check(int id, int& value);
    // The index of the checked radio button in the group that starts at the button `id`
    // (-1 when none is checked).
    void radio(int id, int& value);
    // The selected entry of a combo box (-1 none).
    void combo_index(int id, int& value);
    // After the exchange of a text control: at most `count` characters (UTF-16 code units).
    // Written: an edit, or an editable combo box's edit, takes no typing beyond that, while a
    // longer value it already shows stays whole; what is typed or pasted is cut before a
    // character that would not fit whole (whole_characters.h). Read: a longer value shows
    // "请输入不超过<count>个字符。" and the exchange stops there. A count of 0 sets no limit.
    void max_chars(int id, const QString& value, int count);
    // Written: selects the first entry that starts with the value, ignoring case; without one,
    // an editable box shows the value as typed and a drop-down list keeps its selection.
    // Read: the text the box shows.
    void combo_text(int id, QString& value);

private:
    QWidget* control(int id) const;
    void fail(QWidget* control, const QString& message);

    QWidget* m_host;
    direction m_dir;
    bool m_failed = false;
};

} // namespace ui
