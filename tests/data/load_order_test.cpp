// Every list load reads its rows in the order of the table's key, on the server as on the file:
// a server gives a table's rows in the order its pages hold them, and a changed row moves to the
// end there, so without an order a changed row would jump after the rows of its day in the
// lists and in the ledgers printed by date.

#include "data/lists/reference_names.h"
#include "data/lists/shipin_caigou_list.h"
#include "data/lists/shipin_chuku_list.h"
#include "data/lists/shipin_ruku_list.h"
#include "data/doc/project_day.h"
#include "data/records/jgcaozuo_jilu.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgmeiri_taizhang.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jguser_type.h"
#include "data/records/jguserinfo.h"
#include "data/records/jgxiangmu_info.h"

#include "support/doc_fixture.h"

#include <functional>

namespace {

using ado::ole_date;

// One day for every dated row: the lists keep rows of one day in the order they arrive.
const ole_date the_day(2024, 5, 6);
// The project text that project-day rows carry in their xiangmu column. The two project-day cases
// build their key from this same text and the_day, so every row added for them falls inside that
// project day.
const QString the_project = QStringLiteral("一食堂");

// The texts the load gave, in its order.
using load_fn = std::function<QString(ClarquentDoc&, QStringList&)>;

// Wraps a doc load that takes a filter and a vector of R. It collects each row's text member in
// the order the vector holds them and returns the load's result text unchanged, so the test can
// compare it with result_ok.
template <class R, class Filter, class Load>
load_fn vector_load(Load load, QString R::*text)
{
    return [load, text](ClarquentDoc& doc, QStringList& out) {
        std::vector<R> rows;
        // A fresh value-initialised Filter is built on every call, so each case loads with the
        // same default filter.
        const QString result = (doc.*load)(Filter{}, rows);
        for (const R& r : rows)
            out << r.*text;
        return result;
    };
}

// The same wrapper for loads that take only the vector, with no filter argument.
template <class R, class Load>
load_fn whole_load(Load load, QString R::*text)
{
    return [load, text](ClarquentDoc& doc, QStringList& out) {
        std::vector<R> rows;
        const QString result = (doc.*load)(rows);
        for (const R& r : rows)
            out << r.*text;
        return result;
    };
}

// A movement list in its order by date: the rows of one day as they arrived.
template <class List, class R, class Filter, class Load>
load_fn by_date_load(Load load)
{
    // Reads through by_date() rather than insertion order, so these cases check the list's date
    // order. Since every row has the same day, that order must fall back to arrival order.
    return [load](ClarquentDoc& doc, QStringList& out) {
        List list;
        const QString result = (doc.*load)(Filter{}, list);
        for (const R& r : list.by_date())
            out << r.name;
        return result;
    };
}

// One table together with the load that reads it. This lets add_rows write rows the load is bound
// to return, and lets rewrite find each row again by its unique text.
struct load_case {
    const char* name;
    const char* table;
    const char* text_column; // what tells the rows apart
    // Columns set alike on every row (the day, the project), with their values.
    std::vector<std::pair<const char*, ado::variant>> alike;
    // Fills `out` with the loaded texts and returns the load's result text.
    load_fn load;
};

// The list is rebuilt on each call. The shared day and project variants are set only on cases
// whose rows need those columns for the load to see them.
std::vector<load_case> load_cases()
{
    const ado::variant day(the_day);
    const ado::variant project(the_project);
    return {
        {"materials", "shipin_info", "name", {},
         vector_load<jgshipin_info, jgshipin_info_query>(&ClarquentDoc::load_shipin_info,
                                                         &jgshipin_info::name)},
        {"suppliers", "gonghuoshang_info", "name", {},
         vector_load<jggonghuoshang_info, jggonghuoshang_info_query>(
             &ClarquentDoc::load_gonghuoshang_info, &jggonghuoshang_info::name)},
        {"projects", "xiangmu_info", "name", {},
         vector_load<jgxiangmu_info, jgname_query>(&ClarquentDoc::load_xiangmu_info,
                                                   &jgxiangmu_info::name)},
        {"stock_out_projects", "chuku_xiangmu", "name", {},
         vector_load<jgchuku_xiangmu, jgchuku_xiangmu_query>(&ClarquentDoc::load_chuku_xiangmu,
                                                             &jgchuku_xiangmu::name)},
        {"stock_out_project_names", "chuku_xiangmu", "name", {},
         whole_load<reference_name>(&ClarquentDoc::load_chuku_xiangmu_names, &reference_name::name)},
        {"categories", "shipin_type", "name", {},
         vector_load<jgshipin_type, jgname_query>(&ClarquentDoc::load_shipin_type,
                                                  &jgshipin_type::name)},
        {"units", "jiliangdanwei", "name", {},
         vector_load<jgjiliangdanwei, jgname_query>(&ClarquentDoc::load_jiliangdanwei,
                                                    &jgjiliangdanwei::name)},
        {"specifications", "guige_info", "name", {},
         vector_load<jgjiliangdanwei, jgname_query>(&ClarquentDoc::load_guige_info,
                                                    &jgjiliangdanwei::name)},
        {"purchases", "shipin_caigou", "name", {{"caigou_riqi", day}},
         by_date_load<shipin_caigou_list, jgshipin_caigou, jgshipin_caigou_query>(
             &ClarquentDoc::load_shipin_caigou)},
        {"stock_ins", "shipin_ruku", "name", {{"ruku_riqi", day}},
         by_date_load<shipin_ruku_list, jgshipin_ruku, jgshipin_ruku_query>(
             &ClarquentDoc::load_shipin_ruku)},
        {"stock_outs", "shipin_chuku", "name", {{"chuku_riqi", day}},
         by_date_load<shipin_chuku_list, jgshipin_chuku, jgshipin_chuku_query>(
             &ClarquentDoc::load_shipin_chuku)},
        {"stock_outs_of_a_project_day", "shipin_chuku", "name",
         {{"chuku_riqi", day}, {"xiangmu", project}},
         [](ClarquentDoc& doc, QStringList& out) {
             // The project-day stock-out load has its own signature, so it is written out here
             // instead of going through by_date_load.
             shipin_chuku_list list;
             const QString result = doc.load_project_day_stock_outs(
                 {stored_text::of_text(the_project), the_day}, list);
             for (const jgshipin_chuku& c : list.by_date())
                 out << c.name;
             return result;
         }},
        {"daily_ledger", "meiri_taizhang", "beizhu", {{"riqi", day}},
         vector_load<jgmeiri_taizhang, jgmeiri_taizhang_query>(
             &ClarquentDoc::load_meiri_taizhang, &jgmeiri_taizhang::beizhu)},
        {"daily_ledger_of_a_project_day", "meiri_taizhang", "beizhu",
         {{"riqi", day}, {"xiangmu", project}},
         [](ClarquentDoc& doc, QStringList& out) {
             // The project-day ledger is read in vector order, as vector_load reads the daily
             // ledger.
             std::vector<jgmeiri_taizhang> rows;
             const QString result =
                 doc.load_project_day({stored_text::of_text(the_project), the_day}, rows);
             for (const jgmeiri_taizhang& r : rows)
                 out << r.beizhu;
             return result;
         }},
        {"user_types", "user_type", "name", {},
         whole_load<jguser_type>(&ClarquentDoc::load_user_type, &jguser_type::name)},
        {"users", "user_info", "name", {},
         whole_load<jgUserInfo>(&ClarquentDoc::load_user_info, &jgUserInfo::name)},
        {"operation_log", "caozuo_jilu", "neirong", {{"riqi", day}},
         vector_load<jgcaozuo_jilu, jgcaozuo_jilu_query>(&ClarquentDoc::load_caozuo_jilu,
                                                         &jgcaozuo_jilu::neirong)},
    };
}

// Fixture that writes rows in a known key order and then rewrites some of them, so a load's order
// can be compared with the key order.
class LoadOrder : public doc_fixture {
protected:
    // Adds rows with the texts in this order, so their keys ascend with them.
    void add_rows(const load_case& c, const QStringList& texts)
    {
        // The text column always comes first, with one placeholder per column. For example, with
        // two alike columns this gives "name,chuku_riqi,xiangmu" and "?,?,?".
        QString columns = QString::fromLatin1(c.text_column);
        QString marks = QStringLiteral("?");
        for (const auto& [column, value] : c.alike) {
            columns += u',' + QString::fromLatin1(column);
            marks += QStringLiteral(",?");
        }
        // One INSERT per text, in list order, so order-1 gets the smallest key and order-4 the
        // largest.
        for (const QString& text : texts) {
            std::vector<ado::variant> values{ado::variant(text)};
            for (const auto& [column, value] : c.alike)
                values.push_back(value);
            conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QString::fromLatin1(c.table), columns, marks),
                         values);
        }
    }

    // Writes the row again as it is: on a server its stored version moves.
    void rewrite(const load_case& c, const QString& text)
    {
        // Sets the column to the value it already holds. Because the texts are unique, the WHERE
        // matches exactly one row.
        const QString column = QString::fromLatin1(c.text_column);
        conn.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?")
                         .arg(QString::fromLatin1(c.table), column),
                     {ado::variant(text), ado::variant(text)});
    }
};

TEST_P(LoadOrder, ListsReadRowsInKeyOrderAfterARowIsWrittenAgain)
{
    const QStringList texts{QStringLiteral("order-1"), QStringLiteral("order-2"), QStringLiteral("order-3"),
                            QStringLiteral("order-4")};
    for (const load_case& c : load_cases()) {
        SCOPED_TRACE(c.name);
        // Empties the table first. shipin_chuku and meiri_taizhang each appear in two cases, so
        // rows from the earlier case would otherwise be loaded as well.
        conn.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.table)));
        add_rows(c, texts);
        // Rewriting order-1 and order-3 would, without an order, let a server return order-2
        // order-4 order-1 order-3. The expected order stays order-1 to order-4.
        rewrite(c, texts.front());
        rewrite(c, texts.at(2));

        QStringList loaded;
        // A failed load stops the whole test, because its partial output would make every later
        // comparison meaningless.
        ASSERT_EQ(c.load(doc, loaded), result_ok);
        // Keeps only the rows added here, so any other rows a load returns do not count against
        // the order.
        loaded.removeIf([](const QString& t) { return !t.startsWith(u"order-"); });
        EXPECT_EQ(loaded.join(u' ').toStdString(), texts.join(u' ').toStdString());
    }
}

// A screen's load reads newest first, the order its list shows: each row the load check sees
// between batches stays where it was, the rows read after it going below.
template <class List, class Filter>
void expect_newest_first_in_batches(ClarquentDoc& doc, QString (ClarquentDoc::*load)(const Filter&, List&),
                                    std::int64_t (*id_of)(const List&, int))
{
    // The only filter field set is the order. Every other field keeps its default.
    Filter newest_first;
    newest_first.order = list_order::newest_first;
    List list;
    std::vector<std::int64_t> seen;
    int checks_with_rows = 0;
    // Called by the load between batches. It checks that every id recorded so far is still at its
    // index, then records the ids that were newly appended. It always answers true.
    doc.set_load_check([&] {
        // Counts only the calls that saw rows. Two or more show the rows arrived in more than one
        // batch, which the 600 rows of the test are meant to force.
        if (list.size() > 0)
            ++checks_with_rows;
        for (int i = 0; i < int(seen.size()); ++i)
            EXPECT_EQ(id_of(list, i), seen[std::size_t(i)]) << "row " << i << " moved";
        for (int i = int(seen.size()); i < list.size(); ++i)
            seen.push_back(id_of(list, i));
        return true;
    });
    ASSERT_EQ((doc.*load)(newest_first, list), result_ok);
    // Cleared before the locals the lambda captures by reference go out of scope, so no later load
    // in the same doc can call it.
    doc.set_load_check({});
    EXPECT_GE(checks_with_rows, 2) << "read in several batches";
    // The first row must be the first one seen at a check. If the check never saw a row, -1 is
    // compared instead.
    EXPECT_EQ(id_of(list, 0), seen.empty() ? -1 : seen.front());
    // Ids must strictly descend. Since ids ascend as rows are added, this is newest first.
    for (int i = 1; i < list.size(); ++i)
        EXPECT_GT(id_of(list, i - 1), id_of(list, i));
}

TEST_P(LoadOrder, AScreensMovementLoadReadsNewestFirstAndKeepsEachBatchInPlace)
{
    // Large enough that the load checks at least twice with rows, as the expectation on
    // checks_with_rows requires.
    constexpr int rows = 600; // more than a batch of the file's reads
    const ado::variant day(the_day);
    // Each movement table gets 600 rows dated the_day, each written through its own date column.
    for (const char* table : {"shipin_caigou", "shipin_ruku", "shipin_chuku"}) {
        for (int i = 0; i < rows; ++i)
            conn.execute(QStringLiteral("INSERT INTO %1 (name, %2) VALUES (?, ?)")
                             .arg(QString::fromLatin1(table),
                                  QString::fromLatin1(table == std::string("shipin_caigou") ? "caigou_riqi"
                                                      : table == std::string("shipin_ruku") ? "ruku_riqi"
                                                                                            : "chuku_riqi")),
                         {ado::variant(QStringLiteral("row-%1").arg(i)), day});
    }
    {
        SCOPED_TRACE("purchases");
        // The unary plus turns the captureless lambda into the plain function pointer that id_of
        // expects.
        expect_newest_first_in_batches<shipin_caigou_list>(
            doc, &ClarquentDoc::load_shipin_caigou,
            +[](const shipin_caigou_list& l, int i) { return l.get_at(i).caigou_id; });
    }
    {
        SCOPED_TRACE("stock-ins");
        expect_newest_first_in_batches<shipin_ruku_list>(
            doc, &ClarquentDoc::load_shipin_ruku,
            +[](const shipin_ruku_list& l, int i) { return l.get_at(i).ruku_id; });
    }
    {
        SCOPED_TRACE("stock-outs");
        expect_newest_first_in_batches<shipin_chuku_list>(
            doc, &ClarquentDoc::load_shipin_chuku,
            +[](const shipin_chuku_list& l, int i) { return l.get_at(i).chuku_id; });
    }
}

// Runs the LoadOrder tests under each dialect the macro sets up, which is why the helpers branch
// on nothing here.
STOREROOM_BOTH_DIALECTS(LoadOrder);

} // namespace
