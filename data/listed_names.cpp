/*
 * Picks, among stored names, the exact match first, else the first one equal after trimming both
 * ends.
 */
#include "data/listed_names.h"

int meant_name(const std::vector<QString>& stored, QStringView name)
{
    int alike = -1;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == name)
            return int(i);
        if (alike < 0 && same_listed_name(stored[i], name))
            alike = int(i);
    }
    return alike;
}
