#include "platform/ui/data_exchange.h"

#include "platform/ui/combo_select.h"
#include "platform/ui/date_field.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/dialog_builder.h"
#include "platform/ui/message_sink.h"
#include "platform/ui/number_text.h"
#include "platform/ui/whole_characters.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace ui {
namespace {

// The figure a number field was last given, and the text it showed for it.
constexpr const char* number_set_property = "storeroom_set_number";
constexpr const char* number_shown_property = "storeroom_set_number_text";
// The same for a text field: the text it was given, and the text it showed for it.
constexpr const char* text_set_property = "storeroom_set_text";
constexpr const char* text_shown_property = "storeroom_set_text_shown";

QString text_of(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return w->windowTitle();
}

void set_text_of(QWidget* w, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A field filled by its dialog shows the start of its text, as the platform shows it:
        // a number too long for the field keeps its prefix in view.
        edit->setText(value);
        edit->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A drop-down list has no text of its own to set.
        if (combo->isEditable())
            combo->setEditText(value);
    } else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(value);
}

} // namespace

QWidget* data_exchange::control(int id) const
{
    if (m_failed || !m_host)
        return nullptr;
    QWidget* w = find_control<QWidget>(m_host, id);
    if (!w)
        qWarning("data exchange: no control %d", id);
    return w;
}

void data_exchange::fail(QWidget* w, const QString& message)
{
    show_message(message, QString(), icon_exclamation, buttons_ok, m_host ? m_host->window() : nullptr);
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    m_failed = true;
}

void data_exchange::text(int id, QString& value)
{
    QWidget* w = control(id);
    if (!w)
        return;
    if (!saving()) {
        set_text_of(w, value);
        w->setProperty(text_set_property, value);
        w->setProperty(text_shown_property, text_of(w));
        return;
    }
    // A box of several lines shows a stored text with its line ends made its own (CR LF and a
    // lone CR as LF) and a no-break space as a blank: while it shows the text it was given, it
    // gives back the text it was given, so a save writes only what the user changed.
    const QString shown = text_of(w);
    const QVariant set = w->property(text_set_property);
    value = set.isValid() && shown == w->property(text_shown_property).toString() ? set.toString()
                                                                                   : shown;
}

void data_exchange::max_chars(int id, const QString& value, int count)
{
    if (count <= 0)
        return;
    QWidget* w = control(id);
    if (!w)
        return;
    if (saving()) {
        if (value.size() > count)
            fail(w, QStringLiteral("请输入不超过%1个字符。").arg(count));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    // A stored text longer than the limit is shown whole (cut, it would be written back cut);
    // confirming asks to shorten it. Typing or a paste cut at the limit never keeps half a
    // character.
    // Setting the limit sets the text anew, which moves the cursor to its end: it stays where
    // it was, so the field still shows the start of its text.
    if (edit) {
        const int cursor = edit->cursorPosition();
        edit->setMaxLength(std::max(count, int(edit->text().size())));
        edit->setCursorPosition(cursor);
        keep_whole_characters(*edit);
    }
}

void data_exchange::integer(int id, int& value)
{
    QWidget* w = control(id);
    if (!w)
        return;
    if (!saving()) {
        set_text_of(w, QString::number(value));
        return;
    }
    const auto parsed = parse_int_text(text_of(w));
    if (!parsed)
        return fail(w, QStringLiteral("请输入一个整数。"));
    value = *parsed;
}

void data_exchange::number(int id, double& value)
{
    QWidget* w = control(id);
    if (!w)
        return;
    if (!saving()) {
        set_text_of(w, format_double_text(value));
        w->setProperty(number_set_property, value);
        w->setProperty(number_shown_property, text_of(w));
        return;
    }
    // The field shows 15 digits at most: one nobody edited gives back the figure it was given,
    // not the one its text reads as, so a change saves the figures it left alone as they were.
    const QString shown = text_of(w);
    const QVariant set = w->property(number_set_property);
    const auto* edit = qobject_cast<QLineEdit*>(w);
    if (set.isValid() && shown == w->property(number_shown_property).toString() &&
        !(edit && edit->isModified())) {
        value = set.toDouble();
        return;
    }
    const auto parsed = parse_double_text(shown);
    if (!parsed)
        return fail(w, QStringLiteral("请输入一个数字。"));
    value = *parsed;
}

void data_exchange::date(int id, ado::ole_date& value)
{
    auto* picker = qobject_cast<QDateTimeEdit*>(control(id));
    if (!picker)
        return;
    if (!saving())
        return set_picker_value(*picker, value);
    if (!finish_typed_date(*picker)) {
        fail(picker, QStringLiteral("请输入一个有效的日期。"));
        select_whole_date(*picker);
        return;
    }
    value = picker_value(*picker);
}

void data_exchange::check(int id, int& value)
{
    auto* box = qobject_cast<QCheckBox*>(control(id));
    if (!box)
        return;
    if (saving()) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    } else {
        if (value == 2)
            box->setTristate(true);
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

void data_exchange::radio(int id, int& value)
{
    auto* first = qobject_cast<QAbstractButton*>(control(id));
    if (!first)
        return;
    QList<QAbstractButton*> buttons;
    if (QButtonGroup* group = first->group())
        buttons = group->buttons();
    else
        buttons = {first};
    if (saving()) {
        value = -1;
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                value = i;
                break;
            }
        }
        return;
    }
    // An exclusive group cannot be emptied through setChecked(false) alone.
    QButtonGroup* group = first->group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    if (group)
        group->setExclusive(exclusive);
}

void data_exchange::combo_index(int id, int& value)
{
    auto* combo = qobject_cast<QComboBox*>(control(id));
    if (!combo)
        return;
    if (saving())
        value = combo->currentIndex();
    else
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

void data_exchange::combo_text(int id, QString& value)
{
    auto* combo = qobject_cast<QComboBox*>(control(id));
    if (!combo)
        return;
    if (saving()) {
        value = combo->currentText();
        return;
    }
    if (select_string(*combo, -1, value) < 0 && combo->isEditable())
        combo->setEditText(value);
}

} // namespace ui
