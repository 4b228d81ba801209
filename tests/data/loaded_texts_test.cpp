// The rows of one load share one buffer per distinct text, and read the same as before.

#include "data/lists/shipin_chuku_list.h"

#include "support/doc_fixture.h"

namespace {

class LoadedTexts : public doc_fixture {};
STOREROOM_BOTH_DIALECTS(LoadedTexts);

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
