/*
 * Checks that each reference screen, asked to reload after its table has gone, reports one error
 * and keeps the rows it listed. Each entry below pairs a way to add one row through the document
 * with a way to open the screen. The loop adds that row, then makes two passes. One pass renames
 * the table away. The other puts a view of the same name over a dropped table. The table's own
 * name is restored after each pass.
 */
#include "screen_fixture.h"

#include "maintenance/gonghuoshang_info_view.h"
#include "maintenance/name_list_view.h"
#include "maintenance/shipin_info_view.h"
#include "maintenance/xiangmu_info_view.h"

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgxiangmu_info.h"

#include <functional>
#include <memory>

namespace {

using FailedLoads = screen_fixture;

// A list that cannot be read says why, once, and keeps the rows it showed: it never passes for
// a list without rows. The table is renamed away, or a view stands in its place whose column
// is gone.
TEST_F(FailedLoads, EveryReferenceScreenSaysWhyItsListCannotBeRead)
{
    // The add functions return the document's status text, and the loop requires "OK" before
    // opening the screen. The shipin_info entry adds nothing, so its list is expected to start
    // empty.
    const struct {
        const char* table;
        std::function<QString(ClarquentDoc&)> add; // one row of the table
        std::function<std::unique_ptr<list_screen>(ClarquentDoc&)> open;
    } screens[] = {
        {"xiangmu_info",
         [](ClarquentDoc& d) {
             jgxiangmu_info r{QStringLiteral("一食堂"), 300, 12.5};
             return d.add_xiangmu_info(&r);
         },
         [](ClarquentDoc& d) { return std::make_unique<xiangmu_info_view>(d); }},
        {"gonghuoshang_info",
         [](ClarquentDoc& d) {
             jggonghuoshang_info r;
             r.name = QStringLiteral("城东粮油");
             return d.add_gonghuoshang_info(&r);
         },
         [](ClarquentDoc& d) { return std::make_unique<gonghuoshang_info_view>(d); }},
        {"chuku_xiangmu",
         [](ClarquentDoc& d) {
             jgchuku_xiangmu r{-1, QStringLiteral("午餐"), {}};
             return d.add_chuku_xiangmu(&r);
         },
         [](ClarquentDoc& d) { return std::make_unique<chuku_xiangmu_view>(d); }},
        {"shipin_type",
         [](ClarquentDoc& d) {
             jgshipin_type r{QStringLiteral("蔬菜"), {}};
             return d.add_shipin_type(&r);
         },
         [](ClarquentDoc& d) { return std::make_unique<wuzhi_leibie_view>(d); }},
        {"shipin_info", [](ClarquentDoc&) { return QStringLiteral("OK"); },
         [](ClarquentDoc& d) { return std::make_unique<shipin_info_view>(d); }},
    };
    for (const auto& s : screens) {
        const QString table = QString::fromLatin1(s.table);
        // The row is added once per screen, before both passes, so the second pass lists the same
        // row as the first.
        ASSERT_EQ(s.add(doc), QStringLiteral("OK")) << s.table;
        for (const bool broken_view : {false, true}) {
            SCOPED_TRACE(s.table + std::string(broken_view ? ", a broken view" : ", renamed away"));
            std::unique_ptr<list_screen> view = s.open(doc);
            view->initial_update();
            // Drains the messages from opening and from the first load, so the single-message
            // check below counts only the failing reload.
            take_messages();
            click(view.get(), 1005);
            const int listed = view->list()->item_count();
            // Every entry but shipin_info added one row, so a working load must show exactly that
            // row before anything is broken.
            ASSERT_EQ(listed, table == u"shipin_info" ? 0 : 1);
            const QString away = table + QStringLiteral("_away");
            run_sqlite(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, away));
            if (broken_view) {
                // The view is created while gone_soon exists and the table is then dropped. The
                // name still resolves, but reading it fails, and the error names gone_soon rather
                // than the screen's table.
                run_sqlite(QStringLiteral("CREATE TABLE gone_soon (x INTEGER)"));
                run_sqlite(QStringLiteral("CREATE VIEW %1 AS SELECT x FROM gone_soon").arg(table));
                run_sqlite(QStringLiteral("DROP TABLE gone_soon"));
            }
            click(view.get(), 1005);
            const QStringList said = take_messages();
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.front().startsWith(QStringLiteral("ADO访问出错:"))) << said.front().toStdString();
            EXPECT_TRUE(said.front().contains(broken_view ? QStringLiteral("gone_soon") : table)) << said.front().toStdString();
            EXPECT_EQ(view->list()->item_count(), listed);
            // The screen is released before the schema is put back, and the next pass opens a
            // fresh one.
            view.reset();
            if (broken_view)
                run_sqlite(QStringLiteral("DROP VIEW %1").arg(table));
            // Restoring the original name lets the next pass, and the next screen, start from the
            // same intact table.
            run_sqlite(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, table));
        }
    }
}

} // namespace
