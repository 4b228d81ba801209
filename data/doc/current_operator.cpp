/*
 * Returns the name field of the global current_user.
 */
#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"

QString current_operator_name()
{
    return current_user.name;
}
