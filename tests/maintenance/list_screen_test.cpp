/*
 * Tests the list_screen base through a small subclass whose rows hold a 1-based number and a name,
 * checking which row refill selects for a given index.
 */
#include "screen_fixture.h"

#include "screen_kit/list_screen.h"
#include "maintenance/maintenance_templates.h"

namespace {

// The base as a screen uses it: rows of (id, name), the row to select given by its index.
class id_screen : public list_screen {
public:
    explicit id_screen(ClarquentDoc& doc) : list_screen(jiliang_danwei_form(), doc, nullptr)
    {
        set_up_list({{QStringLiteral("编号"), 60}, {QStringLiteral("名称"), 120}});
    }
    void show_rows(const QStringList& names, int select_index)
    {
        // refill takes the row count, a function that builds one row's texts from its index, and
        // the index of the row to select.
        refill(
            int(names.size()),
            [&](int i) { return QStringList{QString::number(i + 1), names[i]}; }, select_index);
    }
};

class ListScreenBase : public screen_fixture {};

TEST_F(ListScreenBase, RefillSelectsTheRowOfAnIndexOrNone)
{
    id_screen screen(doc);
    const QStringList names{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("甲")};
    // -1 and 3 lie outside the three rows and must select nothing, while 0 and 2 select that row.
    // The name 甲 appears twice, so a match by text could not tell rows 0 and 2 apart.
    for (const int select : {-1, 0, 2, 3}) {
        SCOPED_TRACE(select);
        screen.show_rows(names, select);
        EXPECT_EQ(column(screen.list(), 1), names);
        // The third row's item data is 2, its index, not the number 3 shown in its first column.
        EXPECT_EQ(screen.list()->item_data(2), 2u);
        const std::vector<int> expected =
            select >= 0 && select < 3 ? std::vector<int>{select} : std::vector<int>{};
        EXPECT_EQ(screen.list()->selected_items(), expected);
    }
}

} // namespace
