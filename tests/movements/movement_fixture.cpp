/*
 * Fills a fresh book with the reference data every movement test starts from: categories, units,
 * 规格, projects, stock-out projects, suppliers and materials, each added through the document and
 * asserted to answer "OK". A purchase's fields are carried into a lot by copy_caigou_to_ruku, and
 * a lot's into a stock-out by copy_ruku_to_chuku, so tests call add_purchase, then stock_in, then
 * stock_out in that order. Dialog scripts are queued in `turns`. The widget helpers find controls
 * by numeric id and record a failed expectation, instead of crashing, when a control is absent.
 */
#include "movement_fixture.h"

#include "data/convert.h"
#include "data/hanzi_table.h"
#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jggonghuoshang_info.h"
#include "data/records/jgshipin_info.h"
#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"
#include "data/records/copy_caigou_to_ruku.h"
#include "data/records/copy_ruku_to_chuku.h"
#include "data/settings/app_globals.h"

#include "platform/ado/recordset.h"
#include "support/shot_file.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

namespace {

const QString ok = QStringLiteral("OK");

// One material of the reference data; supplier indexes supplier_rows in SetUp, so it must stay
// below 3, and days becomes the material's baozhi_days.
struct material_row {
    const char16_t* name;
    const char16_t* unit;
    const char16_t* category;
    const char16_t* guige;
    const char16_t* producer;
    int supplier;
    int days;
};

const material_row materials[] = {
    {u"大白菜", u"斤", u"蔬菜", u"散装", u"城郊蔬菜基地", 0, 7},
    {u"土豆", u"斤", u"蔬菜", u"散装", u"城郊蔬菜基地", 0, 30},
    {u"猪肉", u"公斤", u"肉类", u"冷鲜", u"新城肉联厂", 1, 3},
    {u"大米", u"公斤", u"粮油", u"袋装", u"北方粮油公司", 2, 365},
    {u"花生油", u"桶", u"粮油", u"桶装", u"北方粮油公司", 2, 540},
};

} // namespace

void movement_fixture::SetUp()
{
    // Sorting by pinyin needs the real table.
    if (hanzi_table.empty()) {
        // hanzi_table is global and stays filled between tests, so the file is read once per
        // process; the loader must answer 1.
        ASSERT_EQ(load_hanzi_table(QStringLiteral(STOREROOM_BINARY_DIR "/resources/HanziKu.dat")), 1);
    }
    ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
    // When set_up_screens skipped the test, no reference data is added.
    if (IsSkipped())
        return;
    // All 32 bits set, so the storekeeper holds every right.
    sign_in(0xFFFFFFFFu);
    app_dir = dir.path();
    for (const char16_t* name : {u"蔬菜", u"肉类", u"粮油"}) {
        jgshipin_type r{QString::fromUtf16(name), {}};
        ASSERT_EQ(doc.add_shipin_type(&r), ok);
    }
    for (const char16_t* name : {u"斤", u"公斤", u"桶"}) {
        jgjiliangdanwei r{QString::fromUtf16(name), {}};
        ASSERT_EQ(doc.add_jiliangdanwei(&r), ok);
    }
    for (const char16_t* name : {u"散装", u"冷鲜", u"袋装", u"桶装"}) {
        jgjiliangdanwei r{QString::fromUtf16(name), {}};
        ASSERT_EQ(doc.add_guige_info(&r), ok);
    }
    for (const char16_t* name : {u"一食堂", u"二食堂"}) {
        jgxiangmu_info r{QString::fromUtf16(name), 300, 12.5};
        ASSERT_EQ(doc.add_xiangmu_info(&r), ok);
    }
    for (const char16_t* name : {u"午餐", u"早餐", u"晚餐"}) {
        jgchuku_xiangmu r{-1, QString::fromUtf16(name), {}};
        ASSERT_EQ(doc.add_chuku_xiangmu(&r), ok);
    }
    std::vector<jggonghuoshang_info> suppliers;
    const char16_t* supplier_rows[][5] = {
        {u"城东菜市场", u"0571-8801 2233", u"JY3301", u"SP3301", u"检疫证明"},
        {u"新城肉联厂", u"0571-8802 4455", u"JY3302", u"SP3302", u"动物检疫合格证"},
        {u"北方粮油公司", u"0571-8803 6677", u"JY3303", u"SP3303", u""},
    };
    for (const auto& s : supplier_rows) {
        jggonghuoshang_info r;
        r.name = QString::fromUtf16(s[0]);
        r.lianxi = QString::fromUtf16(s[1]);
        r.zhizhao = QString::fromUtf16(s[2]);
        r.xukezheng = QString::fromUtf16(s[3]);
        r.other_zheng = QString::fromUtf16(s[4]);
        ASSERT_EQ(doc.add_gonghuoshang_info(&r), ok);
        // The copy is taken after the add, so an id the add writes into r reaches ghs_id on the
        // materials below.
        suppliers.push_back(r);
    }
    for (const material_row& m : materials) {
        jgshipin_info r;
        r.name = QString::fromUtf16(m.name);
        r.danwei = QString::fromUtf16(m.unit);
        r.type = QString::fromUtf16(m.category);
        r.guige = QString::fromUtf16(m.guige);
        r.qiye_name = QString::fromUtf16(m.producer);
        r.cunfangdi = QStringLiteral("一号库");
        r.baozhi_days = m.days;
        // For example, 猪肉 has supplier 1 and takes 新城肉联厂's id, name and licences.
        const jggonghuoshang_info& s = suppliers[std::size_t(m.supplier)];
        r.ghs_id = s.id;
        r.gonghuoshang = s.name;
        r.ghs_lianxi = s.lianxi;
        r.ghs_zhizhao = s.zhizhao;
        r.ghs_xukezheng = s.xukezheng;
        r.ghs_other_zheng = s.other_zheng;
        ASSERT_EQ(doc.add_shipin_info(&r), ok);
    }
}

void movement_fixture::TearDown()
{
    app_dir.clear();
    tear_down_screens();
}

void movement_fixture::pick_material(const QString& name)
{
    // If no row of list 1003 matches, nothing is selected, but button 1 is still pressed.
    turns.push_back([this, name](QDialog& picker) {
        auto* list = find<ui::CQzvListCtrl>(&picker, 1003);
        for (int i = 0; list && i < list->item_count(); ++i)
            if (list->item_text(i, 0) == name)
                select_rows(list, {i});
        click(&picker, 1);
        return result_of(picker);
    });
}

void movement_fixture::sign_in(unsigned quanxian)
{
    current_user.name = QStringLiteral("张库管");
    current_user.quanxian = quanxian;
}

jgshipin_caigou movement_fixture::add_purchase(const QString& name, double num, double price,
                                               const ado::ole_date& day, const QString& project)
{
    std::vector<jgshipin_info> found;
    jgshipin_info_query q;
    q.name.value = name;
    q.name.enabled = 1;
    EXPECT_EQ(doc.load_shipin_info(q, found), ok);
    jgshipin_caigou p;
    if (!found.empty())
        static_cast<jgshipin_info&>(p) = found.front();
    p.name = name;
    // Production falls two days before the purchase day. Expiry is at least 7 days after it: 猪肉 (3
    // days) expires 7 days later, 大米 after 365.
    p.shengchan_riqi = ado::ole_date(day.day_number() - 2);
    p.shengchan_pihao = QStringLiteral("P") + QString::number(int(day.day_number()));
    p.caigou_riqi = day;
    p.baozhi_riqi = ado::ole_date(day.day_number() + std::max(p.baozhi_days, 7));
    p.num = num;
    p.price = price;
    p.xiangmu = project;
    // The voucher number holds only the day, so two purchases on one day share it.
    p.danjuhao = QStringLiteral("CG-") + day.format(u"%Y%m%d");
    p.caigou_user = QStringLiteral("李采购");
    EXPECT_EQ(doc.add_shipin_caigou(&p, 0), ok);
    return p;
}

jgshipin_ruku movement_fixture::stock_in(const jgshipin_caigou& p, const ado::ole_date& day)
{
    jgshipin_ruku lot;
    copy_caigou_to_ruku(lot, p);
    // The whole purchase goes into stock, e.g. 30 for a 30-unit purchase of 猪肉.
    lot.kucun_num = p.num;
    lot.ruku_riqi = day;
    lot.ruku_user = QStringLiteral("张库管");
    EXPECT_EQ(ClarquentDoc::add_shipin_ruku(&doc, &lot, 1), ok);
    return lot;
}

jgshipin_chuku movement_fixture::stock_out(const jgshipin_ruku& lot, double num,
                                           const ado::ole_date& day, const QString& reason)
{
    jgshipin_chuku c;
    copy_ruku_to_chuku(c, lot);
    c.chuku_num = num;
    c.chuku_riqi = day;
    c.chuku_yuanyin = reason;
    c.chuku_user = QStringLiteral("王厨师");
    c.ck_xiangmu = QStringLiteral("午餐");
    // Month and day only, so stock-outs on the same day share a number.
    c.ck_danhao = QStringLiteral("CK-") + day.format(u"%m%d");
    EXPECT_EQ(doc.add_shipin_chuku(&c), ok);
    return c;
}

double movement_fixture::stock_of(int ruku_id)
{
    ado::recordset rs = conn.execute(QStringLiteral("SELECT kucun_num FROM shipin_ruku WHERE ruku_id=?"),
                                     {ado::variant(std::int32_t(ruku_id))});
    // Answers -1 when no lot has that id.
    return rs.eof() ? -1 : variant_to_double(rs.collect(u"kucun_num"));
}

void movement_fixture::set_date(QWidget* host, int id, const QDate& day)
{
    // A missing control has already failed through find; nothing is set then.
    if (auto* picker = find<QDateTimeEdit>(host, id))
        picker->setDate(day);
}

void movement_fixture::tick(QWidget* host, int id, bool on)
{
    if (auto* box = find<QCheckBox>(host, id))
        box->setChecked(on);
}

void movement_fixture::choose(QWidget* host, int id, const QString& text)
{
    auto* c = find<ui::sorted_combo_box>(host, id);
    if (!c)
        return;
    // An exact item is selected. Otherwise an editable box takes the text as typed, and a fixed
    // box stays unchanged.
    const int at = c->findText(text);
    if (at >= 0)
        c->setCurrentIndex(at);
    else if (c->isEditable())
        c->setEditText(text);
}

QString movement_fixture::text_of(QWidget* host, int id)
{
    // Uses find_control directly, so a missing control, or one of another kind, yields an empty
    // string without a failure.
    QWidget* w = ui::find_control<QWidget>(host, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* picker = qobject_cast<QDateTimeEdit*>(w))
        return picker->date().toString(QStringLiteral("yyyy-MM-dd"));
    return {};
}

void movement_fixture::select_rows(ui::CQzvListCtrl* list, const std::vector<int>& rows)
{
    // Clears every row's selection first, so only the given rows end up selected.
    for (int i = 0; i < list->item_count(); ++i)
        list->set_item_state(i, 0, ui::lvis_selected);
    for (const int r : rows)
        list->set_item_state(r, ui::lvis_selected, ui::lvis_selected);
}

void movement_fixture::screenshot(QWidget& w, const char* name)
{
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    // Posted events are delivered first, so the picture shows updates still queued.
    QCoreApplication::sendPostedEvents();
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    // The name goes into the failure message to tell which picture failed.
    EXPECT_TRUE(save_shot(shot, dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"))) << name;
}
