#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/settings/app_globals.h"

#include "support/doc_fixture.h"
#include "support/stored_rows.h"

// Suppliers and materials follow the rule of every listed name: names that differ only in
// blanks at their ends are one name. An add or a rename onto a name listed so is refused, with
// the table's own text; a change that keeps a row's name (as it reads) is no rename, so twins an
// earlier program stored each take changes, and no row is ever taken by itself.
class SupplierAndMaterialTwins : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("采购员");
    }

    int insert_supplier(const QString& name)
    {
        conn.execute(QStringLiteral("INSERT INTO gonghuoshang_info(name,lianxi) VALUES(?,'旧')"),
                     {ado::variant(name)});
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT id FROM gonghuoshang_info WHERE name=?"), {ado::variant(name)});
        return int(rs.collect(u"id").int_payload());
    }

    jggonghuoshang_info listed(int id)
    {
        jggonghuoshang_info r;
        r.id = id;
        return stored_row(doc, r);
    }

    QString stored_name(int id)
    {
        ado::recordset rs = conn.execute(
            QStringLiteral("SELECT name FROM gonghuoshang_info WHERE id=?"),
            {ado::variant(std::int32_t(id))});
        return rs.eof() ? QStringLiteral("<none>") : rs.collect(u"name").text_payload();
    }
};
STOREROOM_BOTH_DIALECTS(SupplierAndMaterialTwins);

namespace {

const QString text_supplier_exists = QStringLiteral("增加失败:要添加的名称已经存在!.");
const QString text_material_exists = QStringLiteral("增加失败:要添加的物资名称已经存在!.");

} // namespace

TEST_P(SupplierAndMaterialTwins, AnAddOfANameListedWithOtherBlanksIsRefused)
{
    insert_supplier(QStringLiteral("山里干货铺 "));
    conn.execute(QStringLiteral("INSERT INTO shipin_info(name,danwei) VALUES(?,?)"),
                 {ado::variant(QStringLiteral("\u3000大米 ")), ado::variant(QStringLiteral("斤"))});
    for (const QString& typed : {QStringLiteral("山里干货铺"), QStringLiteral(" 山里干货铺\n")}) {
        jggonghuoshang_info s{-1, typed, {}, {}, {}, {}};
        EXPECT_EQ(doc.add_gonghuoshang_info(&s), text_supplier_exists) << typed.toStdString();
    }
    jgshipin_info m;
    m.name = QStringLiteral("大米");
    EXPECT_EQ(doc.add_shipin_info(&m), text_material_exists);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM gonghuoshang_info")), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM shipin_info")), 1u);

    // Other names are still new.
    jggonghuoshang_info other{-1, QStringLiteral("山里干货"), {}, {}, {}, {}};
    EXPECT_EQ(doc.add_gonghuoshang_info(&other), result_ok);
    jgshipin_info rice;
    rice.name = QStringLiteral("大米粉");
    EXPECT_EQ(doc.add_shipin_info(&rice), result_ok);
}

TEST_P(SupplierAndMaterialTwins, TwinsTakeChangesAndNoRowIsTakenByItself)
{
    const int plain = insert_supplier(QStringLiteral("山里干货铺"));
    const int padded = insert_supplier(QStringLiteral("山里干货铺 "));
    const int alone = insert_supplier(QStringLiteral(" 海边干货\u3000"));
    const int other = insert_supplier(QStringLiteral("河边干货"));

    // Each twin takes a change of its other columns, and keeps its name as stored.
    for (const int id : {padded, plain, alone}) {
        SCOPED_TRACE(id);
        const jggonghuoshang_info opened = listed(id);
        jggonghuoshang_info changed = opened;
        changed.lianxi = QStringLiteral("新电话");
        EXPECT_EQ(doc.modify_gonghuoshang_info(&changed, opened).toStdString(), "OK");
        EXPECT_EQ(listed(id).lianxi, QStringLiteral("新电话"));
    }
    EXPECT_EQ(stored_name(padded), QStringLiteral("山里干货铺 "));
    EXPECT_EQ(stored_name(alone), QStringLiteral(" 海边干货\u3000"));

    // Its own name typed with other blanks is no rename.
    jggonghuoshang_info retyped = listed(alone);
    const jggonghuoshang_info alone_opened = retyped;
    retyped.name = QStringLiteral("海边干货 ");
    EXPECT_EQ(doc.modify_gonghuoshang_info(&retyped, alone_opened).toStdString(), "OK");
    EXPECT_EQ(stored_name(alone), QStringLiteral(" 海边干货\u3000"));

    // A rename onto a name another row is listed under is refused, whatever its blanks.
    for (const QString& onto : {QStringLiteral("山里干货铺"), QStringLiteral("海边干货"),
                                QStringLiteral("\u3000河边干货")}) {
        SCOPED_TRACE(onto.toStdString());
        const int id = onto.trimmed() == QStringLiteral("河边干货") ? alone : other;
        const jggonghuoshang_info opened = listed(id);
        jggonghuoshang_info renamed = opened;
        renamed.name = onto;
        EXPECT_EQ(doc.modify_gonghuoshang_info(&renamed, opened), text_supplier_name_taken);
    }
    EXPECT_EQ(stored_name(other), QStringLiteral("河边干货"));

    // A real rename is written, and its copies follow.
    const jggonghuoshang_info opened = listed(padded);
    jggonghuoshang_info renamed = opened;
    renamed.name = QStringLiteral("山里干货二铺");
    EXPECT_EQ(doc.modify_gonghuoshang_info(&renamed, opened).toStdString(), "OK");
    EXPECT_EQ(stored_name(padded), QStringLiteral("山里干货二铺"));
}
