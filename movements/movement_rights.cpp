/*
 * Each right is one bit of the signed-in user's quanxian mask, tested on its own.
 */
#include "movements/movement_rights.h"

#include "data/settings/app_globals.h"

bool user_may_change_movements()
{
    return (current_user.quanxian & 0x80000000u) != 0;
}

bool user_may_stock_in()
{
    return (current_user.quanxian & 0x8u) != 0;
}
