/*
 * Rights of the signed-in user: user_holds tests bits, missing_right_text words the refusal, and
 * check_right combines the two and shows the refusal.
 */
#include "screen_kit/rights.h"

#include "data/convert.h"
#include "data/settings/app_globals.h"

#include "platform/ui/message_sink.h"

bool user_holds(quint32 bit)
{
    // Every bit of the mask must be held: with quanxian 0x9, the mask 0x9 passes but 0x3 fails.
    return (current_user.quanxian & bit) == bit;
}

QString missing_right_text(quint32 bit)
{
    return QStringLiteral("您没有") + get_permission_name(bit) +
           QStringLiteral("的权限，不能执行此操作！");
}

bool check_right(quint32 bit, QWidget* owner)
{
    if (user_holds(bit))
        return true;
    ui::show_message(missing_right_text(bit), QString(), ui::icon_exclamation, ui::buttons_ok,
                     owner);
    return false;
}
