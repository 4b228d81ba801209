/*
 * Makes the one-character key tips and maps a pressed Qt key back to the index of its tip.
 */
#include "platform/ui/ribbon_key_tips.h"

#include <Qt>

namespace ui {
namespace {

// Makes count tips: characters counted up from first for the first available items, then empty
// strings; ('1', 9, 11) gives 1 to 9 and two empty tips.
std::vector<QString> tips_from(QChar first, int available, int count)
{
    std::vector<QString> tips;
    for (int i = 0; i < count; ++i)
        tips.push_back(i < available ? QString(QChar(first.unicode() + i)) : QString());
    return tips;
}

} // namespace

QString application_key_tip() { return QStringLiteral("F"); }

std::vector<QString> tab_key_tips(int count) { return tips_from(u'1', 9, count); }

std::vector<QString> button_key_tips(int count) { return tips_from(u'A', 26, count); }

int key_tip_index(const std::vector<QString>& tips, int key)
{
    // Qt's key codes of digits and letters are their upper-case characters.
    const bool typable = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
    if (!typable)
        return -1;
    // Empty tips never equal this one-character text, so an item without a tip is never chosen.
    const QString typed(QChar(static_cast<char16_t>(key)));
    for (size_t i = 0; i < tips.size(); ++i) {
        if (tips[i] == typed)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace ui
