#include "movements/confirm_steps.h"

#include "platform/ui/message_sink.h"

// Walks the steps in order and stops at the first refusal, shown with OK only, or at the first
// question not answered Yes. The steps after that are never shown, and true comes only when every
// step passed.
bool confirm_steps(const std::vector<check_step>& steps, QWidget* owner)
{
    for (const check_step& step : steps) {
        switch (step.kind) {
        case check_step::refusal:
            ui::show_message(step.text, QString(), ui::icon_none, ui::buttons_ok, owner);
            return false;
        case check_step::price_question:
            if (ui::show_message(step.text, QStringLiteral("提示"), ui::icon_question,
                                 ui::buttons_yes_no, owner) != ui::answer_yes)
                return false;
            break;
        case check_step::final_question:
            if (ui::show_message(step.text, QStringLiteral("警告"), ui::icon_exclamation,
                                 ui::buttons_yes_no, owner) != ui::answer_yes)
                return false;
            break;
        }
    }
    return true;
}
