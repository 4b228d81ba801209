/*
 * Appends the name of each bit of `order` that is set in the word, each followed by a blank.
 */
#include "admin/permission_text.h"

#include "data/convert.h"

QString permission_names(quint32 word, const std::vector<quint32>& order)
{
    QString text;
    for (const quint32 bit : order) {
        if (word & bit)
            text += get_permission_name(bit) + QLatin1Char(' ');
    }
    return text;
}
