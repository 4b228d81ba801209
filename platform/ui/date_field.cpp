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
#include <QMenu>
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
        if (watched != &m_picker && watched != &m_edit) {
            // A menu of the edit, about to show with its actions.
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show)
                take_menu_paste(*menu);
            return false;
        }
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
        case QEvent::ChildAdded:
            // The edit's context menu: its paste is to be the field's (see menu_event).
            if (watched == &m_edit)
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            return false;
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

    // Shows the typed text; a date it gives is taken at once. A text that gives none leaves the
    // picker's date, or puts back `otherwise`.
    void show(const date_typing& t, const std::optional<QDateTime>& otherwise = std::nullopt)
    {
        if (const std::optional<QDateTime> v = takeable(t)) {
            m_committing = true;
            if (shows_time())
                m_picker.setDateTime(*v);
            else
                m_picker.setDate(v->date());
            m_committing = false;
        } else {
            if (otherwise && *otherwise != m_picker.dateTime()) {
                m_committing = true;
                m_picker.setDateTime(*otherwise);
                m_committing = false;
            }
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
    // or pasted is finished. While the keys are read as a date typed whole, or were refused
    // whole, the picker keeps the date it had before them: the dates the part rules made of
    // their first keys were nobody's.
    void type_text(const QString& text, bool pasted = false)
    {
        QString keys;
        for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
            const int digit = c.digitValue();
            keys += digit >= 0 && digit <= 9 ? QChar(u'0' + digit) : c;
        }
        if (keys.isEmpty())
            return;
        const bool at_once = pasted || keys.size() > 1;
        date_typing t = at_once ? state() : typing_state();
        if (t.run.isEmpty())
            m_run_date = m_picker.dateTime();
        const bool taken = pasted ? t.paste(keys) : at_once ? t.type_run(keys) : t.type(keys.at(0));
        m_refused = t.refused;
        show(t, t.reading || t.refused ? std::optional(m_run_date) : std::nullopt);
        if (at_once)
            m_typed.reset();
        else
            m_typed = t;
        if (!taken || m_marked)
            QApplication::beep();
        if (t.spelled_whole)
            finish_date();
    }

    // Qt's paste would pour the clipboard into its parser (2026-02-30 the 28th).
    void take_menu_paste(QMenu& menu)
    {
        for (QAction* action : menu.actions()) {
            if (action->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))
                && QObject::disconnect(action, &QAction::triggered, &m_edit, nullptr))
                connect(action, &QAction::triggered, this,
                        [this] { type_text(QApplication::clipboard()->text(), true); });
        }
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
            // A text the field refused keeps the focus: it is mended here, or the confirm
            // refuses it; a field left behind in red would be read as a date nobody sees.
            return !go_on_from_text();
        default:
            break;
        }
        if (e->matches(QKeySequence::SelectAll)) {
            t.whole = true;
            select(t);
            return true;
        }
        if (e->matches(QKeySequence::Paste)) {
            type_text(QApplication::clipboard()->text(), true);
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
        const Qt::FocusReason why = e->reason();
        // Leaving the window, or opening the calendar, is not leaving the field.
        const bool leaving = why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
        if (!typing()) {
            if (leaving)
                finish_date();
            return false;
        }
        // Leaving the window leaves the typing as it is.
        if (why != Qt::ActiveWindowFocusReason) {
            if (finish()) {
                if (leaving)
                    finish_date();
                return false;
            }
            QApplication::beep();
        }
        // The user leaving a text the field refused (by Tab, a click, a shortcut) takes the focus
        // back to it; where it cannot be had (the field switched off or hidden) the field takes
        // back its last good date. Never a red text in a field the user has left.
        const bool user_left = why == Qt::MouseFocusReason || why == Qt::TabFocusReason
                               || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason;
        const date_typing held = state();
        keep_typed_text_through(e);
        if (user_left) {
            if (m_picker.isEnabled() && !m_picker.isHidden() && m_picker.isActiveWindow()) {
                m_held = held;
                m_picker.setFocus(Qt::OtherFocusReason);
            } else {
                drop();
            }
        }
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
        else if (m_held)
            select(*std::exchange(m_held, std::nullopt));
        else if (back)
            select(before);
    }

    bool mouse_on_text(QMouseEvent* e)
    {
        const int position = m_edit.cursorPositionAt(e->position().toPoint());
        // The middle button pastes the selection of the window system: a paste as any other.
        if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()
            && !(e->buttons() & Qt::LeftButton)) {
            if (e->type() == QEvent::MouseButtonRelease) {
                m_typed.reset();
                if (!m_picker.hasFocus())
                    m_picker.setFocus(Qt::MouseFocusReason);
                type_text(QApplication::clipboard()->text(QClipboard::Selection), true);
            }
            return true;
        }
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
    std::optional<date_typing> m_held;  // the selection a field the user left comes back to
    QDateTime m_run_date;               // the picker's date before the keys typed in a row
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
