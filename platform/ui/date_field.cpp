#include "platform/ui/date_field.h"

#include "platform/ui/date_calendar.h"
#include "platform/ui/date_typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>

#include <optional>
#include <utility>

namespace ui {
namespace {

constexpr const char* field_name = "storeroom_date_field";

// Qt's date edit takes a typed text only where it makes a whole date and drops a digit that
// would not, without a sign; it also reads its text back whenever its cursor changes section,
// and puts its own date back when it loses or takes the focus. So the field keeps what is typed
// from it: a text that is not the picker's date is set with the edit's signals blocked, and
// Qt's own focus and Tab handling run over the picker's date, the typed text put back after.
class date_field : public date_entry {
public:
    date_field(QDateTimeEdit& picker, QLineEdit& edit)
        : date_entry(&picker), m_picker(picker), m_edit(edit), m_finished(picker.dateTime())
    {
        setObjectName(QString::fromLatin1(field_name));
        picker.installEventFilter(this);
        edit.installEventFilter(this);
        m_calendar = calendar_of(picker);
        // A day picked in the calendar is finished; the days its arrows go through are not.
        if (m_calendar)
            connect(m_calendar, &date_calendar::picked, this, [this] { finish_date(); });
        // A date taken from elsewhere (the calendar, the arrow keys, the program) has replaced
        // the typed text.
        connect(&picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (m_committing)
                return;
            m_refused = false;
            m_typed.reset();
            refresh_mark();
            // The user's own steps and calendar moves are finished when he finishes them.
            if (!m_picker.hasFocus() && !(m_calendar && m_calendar->is_open()))
                finish_date();
        });
    }

    bool finish()
    {
        if (typing()) {
            date_typing t = state();
            t.finish();
            show(t);
            m_refused = typing();
            refresh_mark();
        }
        return !typing();
    }

    void drop()
    {
        if (typing())
            put_text(value_text());
        m_refused = false;
        m_typed.reset();
        refresh_mark();
    }

    void select_whole()
    {
        // The focus may come later, when the window is active again.
        m_whole_on_focus = !m_picker.hasFocus();
        date_typing t = state();
        t.whole = true;
        select(t);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While the picker is being destroyed its children still send events, and it is no
        // spin box any more: nothing of it may be asked then.
        if (!qobject_cast<QAbstractSpinBox*>(&m_picker))
            return false;
        if (m_forwarding || m_picker.isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return input_method(static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusIn:
            if (watched != &m_picker)
                return false;
            m_typed.reset();
            if (!typing()) {
                m_whole_on_focus = false;
                return false;
            }
            focus_in(static_cast<QFocusEvent*>(event));
            return true;
        case QEvent::FocusOut:
            return watched == &m_picker && focus_out(static_cast<QFocusEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (watched == &m_edit)
                return mouse_on_text(static_cast<QMouseEvent*>(event));
            // The calendar's button (the arrows of a picker with the time): what is typed ends
            // first. A refused text is dropped with a beep: the calendar opens on the date kept,
            // and Qt shows that date again when it closes, unmarked.
            if (event->type() == QEvent::MouseButtonPress)
                m_typed.reset();
            if (event->type() == QEvent::MouseButtonPress && typing() && !finish()) {
                QApplication::beep();
                drop();
            }
            return false;
        case QEvent::Wheel:
            return watched == &m_picker && !go_on_from_text();
        case QEvent::Show:
            // Qt shows the picker's date again; so does the mark.
            if (watched == &m_picker)
                drop();
            return false;
        case QEvent::ContextMenu:
            // Its commands edit Qt's text behind the typed one.
            return typing();
        default:
            return false;
        }
    }

private:
    bool shows_time() const { return m_picker.displayedSections() & QDateTimeEdit::TimeSections_Mask; }

    QString value_text() const
    {
        return m_picker.locale().toString(m_picker.dateTime(), m_picker.displayFormat());
    }

    // Whether the field shows something else than the picker's date: a text being typed, or
    // one it refused.
    bool typing() const { return m_edit.text() != value_text(); }

    // The picker's date is the user's, when it is another than the one last finished.
    void finish_date()
    {
        if (typing() || m_picker.dateTime() == m_finished)
            return;
        m_finished = m_picker.dateTime();
        emit date_finished();
    }

    // What goes on from the last key typed (the run of keys, a part just done), as long as the
    // field still shows what that key left.
    date_typing typing_state() const
    {
        const date_typing t = state();
        if (m_typed && m_typed->text == t.text && m_typed->part == t.part && m_typed->whole == t.whole)
            return *m_typed;
        return t;
    }

    date_typing state() const
    {
        const int start = m_edit.hasSelectedText() ? m_edit.selectionStart() : m_edit.cursorPosition();
        return date_typing::from_selection(m_edit.text(), start, int(m_edit.selectedText().size()));
    }

    std::optional<QDateTime> takeable(const date_typing& t) const
    {
        const std::optional<QDateTime> v = t.value();
        if (!v)
            return v;
        if (shows_time() ? *v < m_picker.minimumDateTime() || *v > m_picker.maximumDateTime()
                         : v->date() < m_picker.minimumDate() || v->date() > m_picker.maximumDate())
            return std::nullopt;
        return v;
    }

    // A text set into the edit goes through its validator, which is Qt's date parser: it would
    // make 2026-02-30 the 28th.
    void put_text(const QString& text)
    {
        const QSignalBlocker quiet(&m_edit);
        const QValidator* parser = m_edit.validator();
        m_edit.setValidator(nullptr);
        m_edit.setText(text);
        m_edit.setValidator(parser);
    }

    void select(const date_typing& t)
    {
        // Over the picker's own date Qt follows the selection to its section.
        std::optional<QSignalBlocker> quiet;
        if (typing())
            quiet.emplace(&m_edit);
        if (t.whole)
            m_edit.setSelection(0, int(m_edit.text().size()));
        else
            m_edit.setSelection(date_typing::part_start(t.part), date_typing::part_width(t.part));
    }

    // Shows the typed text; a date it gives is taken at once.
    void show(const date_typing& t)
    {
        if (const std::optional<QDateTime> v = takeable(t)) {
            m_committing = true;
            if (shows_time())
                m_picker.setDateTime(*v);
            else
                m_picker.setDate(v->date());
            m_committing = false;
        } else {
            put_text(t.text);
        }
        select(t);
        refresh_mark();
    }

    // A text that gives no date is marked once it is complete, or once the field refused to go
    // on from it; the mark goes with the text.
    void refresh_mark()
    {
        const bool on = typing() && (m_refused || !state().incomplete());
        if (on == m_marked)
            return;
        m_marked = on;
        QPalette mark; // only the roles set here; the others keep following the parent
        if (on) {
            for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                mark.setColor(g, QPalette::Base, QColor(255, 205, 205));
                mark.setColor(g, QPalette::Text, QColor(170, 0, 0));
            }
        }
        m_edit.setPalette(mark);
        m_picker.setToolTip(on ? QStringLiteral("请输入一个有效的日期。") : QString());
    }

    // Typed or pasted characters; a character the field cannot take beeps. A whole date typed
    // or pasted is finished.
    void type_text(const QString& text, bool pasted = false)
    {
        QString keys;
        for (const QChar c : text) {
            const int digit = c.digitValue();
            keys += digit >= 0 && digit <= 9 ? QChar(u'0' + digit) : c;
        }
        date_typing t = pasted ? state() : typing_state();
        bool taken = true;
        bool whole_date = pasted && date_typing::spells_date(keys);
        if (pasted) {
            taken = t.paste(keys);
        } else {
            for (const QChar c : keys) {
                if (!t.type(c)) {
                    taken = false;
                    break;
                }
                whole_date = date_typing::spells_date(t.run);
            }
        }
        m_refused = false;
        show(t);
        if (pasted)
            m_typed.reset();
        else
            m_typed = t;
        if (!taken || m_marked)
            QApplication::beep();
        if (whole_date)
            finish_date();
    }

    // Enter, the arrow keys and the wheel go on from the date shown: the part being typed ends
    // first, and a text that gives no date goes nowhere.
    bool go_on_from_text()
    {
        if (finish())
            return true;
        QApplication::beep();
        return false;
    }

    bool key(QKeyEvent* e)
    {
        date_typing t = state();
        const QString typed = e->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()
            || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            m_typed.reset(); // a key that is no typing ends the run
        switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            t.erase();
            m_refused = false;
            show(t);
            return true;
        case Qt::Key_Left:
            t.go_to(t.whole ? 0 : t.part - 1);
            show(t);
            return true;
        case Qt::Key_Right:
            t.go_to(t.whole ? t.parts() - 1 : t.part + 1);
            show(t);
            return true;
        case Qt::Key_Home:
            t.go_to(0);
            show(t);
            return true;
        case Qt::Key_End:
            t.go_to(t.parts() - 1);
            show(t);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return !go_on_from_text();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!go_on_from_text())
                return true;
            finish_date();
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (go_on_from_text())
                return false;
            // Qt's Tab leaves the field over the picker's date.
            keep_typed_text_through(e);
            return true;
        default:
            break;
        }
        if (e->matches(QKeySequence::SelectAll)) {
            t.whole = true;
            select(t);
            return true;
        }
        if (e->matches(QKeySequence::Paste)) {
            type_text(date_typing::pasted_date(QApplication::clipboard()->text()), true);
            return true;
        }
        if (e->matches(QKeySequence::Copy))
            return false;
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return typing(); // Qt's editing keys would change its text behind the typed one
        const QString text = e->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        type_text(text);
        return true;
    }

    bool input_method(QInputMethodEvent* e)
    {
        if (!e->commitString().isEmpty())
            type_text(e->commitString());
        return true;
    }

    bool focus_out(QFocusEvent* e)
    {
        m_typed.reset();
        // Leaving the window, or opening the calendar, is not leaving the field.
        const bool leaving = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
        if (!typing()) {
            if (leaving)
                finish_date();
            return false;
        }
        // Leaving the window leaves the typing as it is.
        if (e->reason() != Qt::ActiveWindowFocusReason) {
            if (finish()) {
                if (leaving)
                    finish_date();
                return false;
            }
            QApplication::beep();
        }
        keep_typed_text_through(e);
        return true;
    }

    void focus_in(QFocusEvent* e)
    {
        // The window or the calendar gives the focus back to the text as it was left; Qt
        // would select the part at the cursor.
        const bool back = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
        const date_typing before = state();
        keep_typed_text_through(e);
        if (std::exchange(m_whole_on_focus, false))
            select_whole();
        else if (back)
            select(before);
    }

    bool mouse_on_text(QMouseEvent* e)
    {
        const int position = m_edit.cursorPositionAt(e->position().toPoint());
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (e->button() != Qt::LeftButton)
                return false;
            m_typed.reset();
            if (!m_picker.hasFocus())
                m_picker.setFocus(Qt::MouseFocusReason);
            date_typing t = state();
            t.go_to(t.part_at(position));
            show(t);
            m_drag_from = t.part;
            return true;
        }
        case QEvent::MouseMove: {
            if (m_drag_from < 0 || !(e->buttons() & Qt::LeftButton))
                return false;
            // Dragged over more than one part: the whole text, which a typed date replaces.
            date_typing t = state();
            t.part = m_drag_from;
            t.whole = t.part_at(position) != m_drag_from;
            select(t);
            return true;
        }
        default:
            if (m_drag_from < 0)
                return false;
            m_drag_from = -1;
            return true;
        }
    }

    // Hands the event to Qt over the picker's own date; when Qt has not taken another date, the
    // typed text comes back with the part Qt selected.
    void keep_typed_text_through(QEvent* event)
    {
        const QString typed = m_edit.text();
        const QDateTime before = m_picker.dateTime();
        const date_typing t = state();
        put_text(value_text());
        select(t);
        m_forwarding = true;
        QCoreApplication::sendEvent(&m_picker, event);
        m_forwarding = false;
        if (m_picker.dateTime() == before && !typing()) {
            date_typing after = state();
            after.text = typed;
            put_text(typed);
            if (m_picker.hasFocus())
                select(after);
        }
        refresh_mark();
    }

    QDateTimeEdit& m_picker;
    QLineEdit& m_edit;
    QPointer<date_calendar> m_calendar;
    QDateTime m_finished;               // the date last finished
    std::optional<date_typing> m_typed; // the state the last key typed left
    bool m_whole_on_focus = false;
    bool m_forwarding = false;
    bool m_committing = false;
    bool m_refused = false;
    bool m_marked = false;
    int m_drag_from = -1;
};

date_field* field_of(const QDateTimeEdit& picker)
{
    return static_cast<date_field*>(
        picker.findChild<QObject*>(QString::fromLatin1(field_name), Qt::FindDirectChildrenOnly));
}

} // namespace

void take_typed_dates(QDateTimeEdit& picker)
{
    if (field_of(picker))
        return;
    if (auto* edit = picker.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        new date_field(picker, *edit);
}

bool finish_typed_date(QDateTimeEdit& picker)
{
    date_field* field = field_of(picker);
    return !field || field->finish();
}

void drop_typed_date(QDateTimeEdit& picker)
{
    if (date_field* field = field_of(picker))
        field->drop();
}

void select_whole_date(QDateTimeEdit& picker)
{
    if (date_field* field = field_of(picker))
        field->select_whole();
}

date_entry* entry_of(const QDateTimeEdit& picker)
{
    return field_of(picker);
}

} // namespace ui
