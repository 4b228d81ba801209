#include "data/clarquent_doc.h"
#include "data/settings/app_globals.h"

void run_schema_upgrade()
{
    if (data_doc)
        data_doc->upgrade_schema();
}
