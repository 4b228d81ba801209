// One page of each account report drawn as it prints, saved to the build tree to be looked at.
#include "reports/engine/page_setup.h"
#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/pages/kucun_mingxi_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_mingxi_doc.h"

#include "support/text_fit_check.h"
#include "support/shot_file.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using ado::ole_date;

namespace {

// Draws page n at twice the reference size on white and saves it; the share of the page
// that is not white, so an empty drawing fails.
double save_page(const page_source& pages, int n, const QString& name)
{
    // At scale 2 each reference pixel becomes 2 × 2 pixels in the saved image.
    constexpr double scale = 2.0;
    const QSizeF size = pages.page_size_px() * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Scoped so the painter ends, and the drawing is complete, before save_shot reads the
        // image; the same holds for plain below.
        QPainter p(&image);
        pages.draw_page(n, p, scale);
    }
    const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    save_shot(image, dir + u'/' + name + QStringLiteral(".png"));
    // A second drawing at scale 1, the same drawing that screenshot makes, saved with the suffix
    // _zoom1.
    QImage plain(pages.page_size_px().toSize(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter p(&plain);
        pages.draw_page(n, p, 1.0);
    }
    save_shot(plain, dir + u'/' + name + QStringLiteral("_zoom1.png"));
    // The preview's zooms and the plain page: no figure, date or heading is cut.
    for (const double zoom : {1.0, 1.45, 1.5, scale})
        EXPECT_EQ(text_fit::cut_texts(pages, n, zoom), std::string()) << name.toStdString() << " at " << zoom;
    // Samples every fourth pixel each way of the scale-2 image; for example, a 1600 × 2200 image
    // gives 400 × 550 = 220000 samples.
    int inked = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    // The callers require more than 0.02, so at least 2% of the samples must be non-white.
    return double(inked) / ((image.height() / 4) * (image.width() / 4));
}

// Every material made here has the spec 袋装; only name, unit and supplier vary.
jgshipin_info material(const QString& name, const QString& unit, const QString& supplier)
{
    jgshipin_info m;
    m.name = name;
    m.danwei = unit;
    m.gonghuoshang = supplier;
    m.guige = QStringLiteral("袋装");
    return m;
}

// The loops below pick goods[i % 3], cycling through the three materials.
const jgshipin_info goods[] = {
    material(QStringLiteral("东北大米"), QStringLiteral("公斤"), QStringLiteral("东城粮油")),
    material(QStringLiteral("富强面粉"), QStringLiteral("袋"), QStringLiteral("北方面业")),
    material(QStringLiteral("大豆油"), QStringLiteral("桶"), QStringLiteral("金龙供货")),
};

} // namespace

TEST(AccountPageImages, OnePageOfEachReport)
{
    // The organisation name that each document is given as org_name.
    const QString org = QStringLiteral("实验中学");

    chaoshi_pandian_material m;
    m.params.riqi_from = ole_date(2024, 12, 20);
    m.params.riqi_to = ole_date(2025, 1, 10);
    m.params.leibie = QStringLiteral("粮油");
    m.params.xiangmu = QStringLiteral("一食堂");
    m.params.shipin_name = goods[0].name;
    m.params.danwei = goods[0].danwei;
    m.params.yu_num = 15;
    m.params.yu_jinjia = 60;
    m.params.yu_shoujia = 75;
    // Nine days from 2024-12-21: i = 2, 5 and 8 give stock-outs of 3, the other six give stock-ins
    // of 12.5.
    for (int i = 0; i < 9; ++i) {
        jgchaoshi_pandian_data r;
        r.riqi = ole_date(2024, 12, 21 + i);
        r.leixing = i % 3 == 2;
        (r.leixing ? r.chu_num : r.ru_num) = r.leixing ? 3 : 12.5;
        r.ru_price = 4.2;
        r.chu_price = 5.0;
        r.shipin = goods[0];
        m.rows.push_back(r);
    }
    chaoshi_pandian_report report;
    report.materials = {m};
    chaoshi_pandian_docs docs;
    docs.set_page_setup(report::chaoshi_pandian_page_setup());
    docs.build(report, org);
    EXPECT_GT(save_page(docs, 1, QStringLiteral("accounts_stocktaking")), 0.02);

    std::vector<jgshipin_ruku> lots;
    // 30 lots dated 2025-01-01 to 01-20 in a cycle, enough for two pages; page 2 is saved so the
    // continued page is drawn and checked as well.
    for (int i = 0; i < 30; ++i) {
        jgshipin_ruku lot;
        static_cast<jgshipin_info&>(lot) = goods[i % 3];
        lot.ruku_riqi = ole_date(2025, 1, 1 + i % 20);
        lot.num = 50 + i;
        lot.kucun_num = 20 + i * 0.5;
        lot.price = 3.1 + i % 4;
        lot.chuku_price = 3.6 + i % 4;
        lots.push_back(lot);
    }
    kucun_mingxi_doc detail;
    detail.set_page_setup(report::kucun_mingxi_page_setup());
    detail.org_name = org;
    detail.build_pages(lots, {ole_date(2025, 1, 1), ole_date(2025, 1, 31), QStringLiteral("一食堂"), {}});
    EXPECT_EQ(detail.page_count(), 2);
    EXPECT_GT(save_page(detail, 2, QStringLiteral("accounts_stock_detail")), 0.02);

    jgtongji_zongzhang_params p;
    p.xiangmu = QStringLiteral("一食堂");
    p.riqi_from = ole_date(2025, 1, 1);
    p.riqi_to = ole_date(2025, 1, 31);
    p.kucun_jine = 1234.5;
    std::vector<jgtongji_zongzhang> rows;
    std::vector<jgtongji_zongzhang_mingxi> detail_rows;
    // Two rows a day for 10 days, a stock-in then a stock-out; amounts run from 100 to 360.3 in
    // steps of 13.7.
    for (int i = 0; i < 20; ++i) {
        jgtongji_zongzhang r;
        r.riqi = ole_date(2025, 1, 1 + i / 2);
        r.leixing = i % 2;
        r.jine = 100 + i * 13.7;
        rows.push_back(r);
        jgtongji_zongzhang_mingxi d;
        d.riqi = r.riqi;
        d.leixing = r.leixing;
        d.name = goods[i % 3].name;
        d.danwei = goods[i % 3].danwei;
        d.guige = goods[i % 3].guige;
        d.price = 4.5;
        d.num = i % 2 ? 12 : 12.5;
        // For example, 4.5 × 12.5 = 56.25 on stock-in rows and 4.5 × 12 = 54 on stock-outs.
        d.jine = d.price * d.num;
        detail_rows.push_back(d);
    }
    tongji_zongzhang_doc ledger;
    ledger.set_page_setup(report::tongji_zongzhang_page_setup(20.0));
    ledger.org_name = org;
    ledger.build_pages(p, rows);
    EXPECT_EQ(ledger.page_count(), 1);
    EXPECT_GT(save_page(ledger, 1, QStringLiteral("accounts_general_ledger")), 0.02);

    tongji_zongzhang_mingxi_doc ledger_detail;
    ledger_detail.set_page_setup(report::tongji_zongzhang_page_setup(10.0));
    ledger_detail.org_name = org;
    // Unlike ledger.build_pages, this one takes the rows first and the params second.
    ledger_detail.build_pages(detail_rows, p);
    EXPECT_EQ(ledger_detail.page_count(), 1);
    EXPECT_GT(save_page(ledger_detail, 1, QStringLiteral("accounts_general_ledger_detail")), 0.02);
}
