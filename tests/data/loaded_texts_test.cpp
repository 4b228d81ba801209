// The rows of one load share one buffer per distinct reference text, and every cell reads the
// same whether the loader takes it from the stored cell or from its variant.

#include "data/convert.h"
#include "data/lists/shipin_chuku_list.h"

#include "support/doc_fixture.h"

#include <cmath>

namespace {

class LoadedTexts : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(LoadedTexts);

// Numbers and dates stored as texts by another tool: only the file's columns hold them.
class LoadedTextsOfOtherTools : public LoadedTexts {};
STOREROOM_FILE_DIALECTS(LoadedTextsOfOtherTools);

bool same_double(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

TEST_P(LoadedTexts, EqualTextsOfALoadShareTheirBuffer)
{
    const QString supplier = QStringLiteral("东城蔬菜配送有限公司");
    for (const char16_t* danhao : {u"CK-1", u"CK-2", u"CK-3"})
        conn.execute(QStringLiteral("INSERT INTO shipin_chuku (name, gonghuoshang, xiangmu, "
                                    "ck_danhao, chuku_user) VALUES(?, ?, ?, ?, '')"),
                     {QStringLiteral("白菜"), supplier, QStringLiteral("一食堂"),
                      QString::fromUtf16(danhao)});

    shipin_chuku_list list;
    ASSERT_EQ(doc.load_shipin_chuku({}, list), result_ok);
    ASSERT_EQ(list.size(), 3);
    const jgshipin_chuku& first = list.by_id()[0];
    for (const jgshipin_chuku& c : list.by_id()) {
        EXPECT_EQ(c.gonghuoshang, supplier);
        EXPECT_EQ(c.gonghuoshang.constData(), first.gonghuoshang.constData());
        EXPECT_EQ(c.name.constData(), first.name.constData());
        EXPECT_EQ(c.xiangmu.constData(), first.xiangmu.constData());
        // A kept text takes no more room than it needs, whatever its bytes in the database.
        EXPECT_EQ(c.gonghuoshang.capacity(), c.gonghuoshang.size());
        EXPECT_TRUE(c.chuku_user.isEmpty());
    }
    EXPECT_EQ(list.by_id()[2].ck_danhao, QStringLiteral("CK-1"));
    EXPECT_NE(list.by_id()[0].ck_danhao.constData(), list.by_id()[1].ck_danhao.constData());
}

TEST_P(LoadedTextsOfOtherTools, StoredCellsReadAsTheirVariantsRead)
{
    // Texts to trim (a blank and an ideographic space), blank and empty texts, nulls, numbers
    // and dates stored as texts in every form the reader accepts or refuses, and dates stored
    // as numbers with fractions of a second.
    conn.execute(QStringLiteral(
        "INSERT INTO shipin_chuku (ck_danhao, name, danwei, xiangmu, chuku_user, danjuhao, "
        "shengchan_pihao, chuku_riqi, shengchan_riqi, caigou_riqi, baozhi_riqi, ruku_riqi, num, "
        "chuku_num, ghs_id, pici) VALUES (' CK-1 ', '\u3000白菜\u3000', '', NULL, '   ', "
        "'2015-12-05 08:00:00', '2015/12/5 10:00', '2015/12/5 10:00', '2015-12-05T10:00:00', "
        "'2015-12-05', 'not a date', NULL, '12.5 kg', ' 3', 'seven', '  -42x')"));
    conn.execute(QStringLiteral(
        "INSERT INTO shipin_chuku (ck_danhao, shengchan_pihao, chuku_riqi, caigou_riqi, "
        "baozhi_riqi, num, price) VALUES ('CK-2', '12:30', 42343.41666999, 42343, "
        "'2015-13-40', 1e400, -0.0)"));

    ado::recordset rs = conn.execute(QStringLiteral("SELECT * FROM shipin_chuku"));
    int rows = 0;
    for (; !rs.eof(); rs.move_next(), ++rows) {
        for (int i = 0; i < rs.field_count(); ++i) {
            SCOPED_TRACE(rs.field_name(i).toStdString() + " of row " + std::to_string(rows));
            const ado::variant& v = rs.collect_at(i);
            const QString text = cell_to_string(rs.cell_at(i));
            EXPECT_EQ(text, variant_to_string(v));
            EXPECT_EQ(text.isNull(), variant_to_string(v).isNull());
            EXPECT_EQ(cell_to_int(rs.cell_at(i)), variant_to_int(v));
            EXPECT_TRUE(same_double(cell_to_double(rs.cell_at(i)), variant_to_double(v)));
            EXPECT_EQ(cell_to_date(rs.cell_at(i)), variant_to_date(v));
        }
    }
    EXPECT_EQ(rows, 2);

    shipin_chuku_list list;
    ASSERT_EQ(doc.load_shipin_chuku({}, list), result_ok);
    ASSERT_EQ(list.size(), 2);
    const jgshipin_chuku first = list.by_id()[1];
    EXPECT_EQ(first.ck_danhao, QStringLiteral("CK-1"));
    EXPECT_EQ(first.name, QStringLiteral("白菜"));
    EXPECT_TRUE(first.chuku_user.isEmpty());
    EXPECT_TRUE(first.xiangmu.isEmpty());
    EXPECT_EQ(first.chuku_riqi, ado::ole_date(2015, 12, 5, 10, 0, 0));
    EXPECT_EQ(first.pici, -42);
    EXPECT_EQ(first.num, 12.5);
    EXPECT_FALSE(first.baozhi_riqi.is_valid());
}
