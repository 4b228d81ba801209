/*
 * Hands text to convert_to_pinyin and returns its result unchanged.
 */
#include "data/convert.h"
#include "data/hanzi_table.h"

QString get_pinyin_text(const QString& text)
{
    return convert_to_pinyin(text);
}
