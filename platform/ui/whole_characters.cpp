/*
 * A validator on a line edit strips line breaks, then a lone high surrogate at the length limit,
 * from user edits only; it never rejects input.
 */
#include "platform/ui/whole_characters.h"

#include <QLineEdit>
#include <QValidator>

namespace ui {
namespace {

class users_edit final : public QValidator {
public:
    explicit users_edit(QLineEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& text, int& cursor) const override
    {
        // Only the user's edits are modified at validation; a text set by the program (a row as
        // stored) is not.
        if (m_edit.isModified()) {
            drop_line_breaks(text, cursor);
            drop_half_cut_at_limit(text, cursor, m_edit.maxLength());
        }
        return Acceptable;
    }

private:
    QLineEdit& m_edit;
};

} // namespace

bool drop_half_cut_at_limit(QString& text, int& cursor, int limit)
{
    // With limit 5, text "abcd" plus a high surrogate and cursor 5, the surrogate is removed,
    // leaving "abcd" and cursor 4.
    if (text.size() != limit || cursor <= 0 || cursor > text.size())
        return false;
    if (!text[cursor - 1].isHighSurrogate())
        return false;
    if (cursor < text.size() && text[cursor].isLowSurrogate())
        return false;
    text.remove(cursor - 1, 1);
    --cursor;
    return true;
}

bool drop_line_breaks(QString& text, int& cursor)
{
    const auto line_break = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    bool dropped = false;
    // Walking backward keeps unvisited indices valid; the cursor moves back only for breaks before
    // it, so "a\nb" with cursor 3 gives "ab" with cursor 2.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!line_break(text[i]))
            continue;
        text.remove(i, 1);
        if (i < cursor)
            --cursor;
        dropped = true;
    }
    return dropped;
}

void keep_whole_characters(QLineEdit& edit)
{
    // An edit that already has a validator keeps it and gets neither check.
    if (!edit.validator())
        edit.setValidator(new users_edit(edit));
}

void keep_one_line(QLineEdit& edit)
{
    keep_whole_characters(edit);
}

} // namespace ui
