#include "platform/ui/whole_characters.h"

#include <QLineEdit>
#include <QValidator>

namespace ui {
namespace {

class whole_character_cut final : public QValidator {
public:
    explicit whole_character_cut(QLineEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& text, int& cursor) const override
    {
        // Only the user's edits are modified at validation; a text set by the program (a row as
        // stored) is not.
        if (m_edit.isModified())
            drop_half_cut_at_limit(text, cursor, m_edit.maxLength());
        return Acceptable;
    }

private:
    QLineEdit& m_edit;
};

} // namespace

bool drop_half_cut_at_limit(QString& text, int& cursor, int limit)
{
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

void keep_whole_characters(QLineEdit& edit)
{
    if (!edit.validator())
        edit.setValidator(new whole_character_cut(edit));
}

} // namespace ui
