/*
 * Builds, for each of the three dialogs, the ordered list of refusals and questions the user meets
 * on confirm. A steps object gathers them, and the first refusal closes the list, so everything
 * after it is dropped. The checks look at the record itself, except for date comparisons, which
 * use a copy cut to whole days so that the time of day never refuses a same-day pair. The
 * with_whole_days overloads also give back the record the dialogs hand on.
 */
#include "movements/record_checks.h"

#include "data/money.h"
#include "data/stock_rules.h"

#include <cmath>

namespace {

// Collects the steps; once a refusal is in, later steps are dropped.
class steps {
public:
    void refuse_if(bool condition, const char16_t* text)
    {
        // Once the last step is a refusal, done() is true and later conditions add nothing, so the
        // list holds at most one refusal and always ends with it.
        if (condition && !done())
            m_steps.push_back({check_step::refusal, QString::fromUtf16(text)});
    }
    void ask_if(bool condition, check_step::kind_t kind, const char16_t* text)
    {
        if (condition && !done())
            m_steps.push_back({kind, QString::fromUtf16(text)});
    }
    // A quantity or price beyond what a storeroom can mean: its amounts could not be held. Each
    // dialog's own checks come first; these follow them, before the final question.
    void refuse_out_of_range(double value, const char16_t* caption)
    {
        // An empty text means the value lies within range.
        QString refusal = figure_range_refusal(QString::fromUtf16(caption), value);
        if (!refusal.isEmpty() && !done())
            m_steps.push_back({check_step::refusal, std::move(refusal)});
    }
    // A list that ends in a question is not done, so checks keep coming after a price question.
    bool done() const { return !m_steps.empty() && m_steps.back().kind == check_step::refusal; }
    std::vector<check_step> take() { return std::move(m_steps); }

private:
    std::vector<check_step> m_steps;
};

// The lot and stock-out dialogs share this text for their price question.
const char16_t* const price_question = u"当前出库单价小于等于0,是否继续?。";

// The checks the three dialogs share once the dates are cut, for a lot or a stock-out.
template <typename Lot>
void lot_dates(steps& s, const Lot& cut)
{
    // These checks run in a fixed order and stop at the first one that fails, so with both the
    // expiry and the stock-in date before the purchase date, only the expiry is refused.
    s.refuse_if(cut.baozhi_riqi < cut.caigou_riqi, u"保质日期必须大于等于采购日期.");
    s.refuse_if(cut.ruku_riqi < cut.caigou_riqi, u"入库日期必须大于等于采购日期.");
    s.refuse_if(cut.baozhi_riqi < cut.ruku_riqi, u"物资保值日期必须大于等于入库日期.");
    s.refuse_if(cut.kucun_num > cut.num, u"库存数量必须小于等于采购数量.");
}

} // namespace

jgshipin_caigou with_whole_days(jgshipin_caigou r)
{
    // Only these two dates are cut; the production date keeps its time.
    r.caigou_riqi = r.caigou_riqi.date_only();
    r.baozhi_riqi = r.baozhi_riqi.date_only();
    return r;
}

jgshipin_ruku with_whole_days(jgshipin_ruku r)
{
    r.caigou_riqi = r.caigou_riqi.date_only();
    r.baozhi_riqi = r.baozhi_riqi.date_only();
    r.ruku_riqi = r.ruku_riqi.date_only();
    return r;
}

jgshipin_chuku with_whole_days(jgshipin_chuku r)
{
    r.caigou_riqi = r.caigou_riqi.date_only();
    r.baozhi_riqi = r.baozhi_riqi.date_only();
    r.ruku_riqi = r.ruku_riqi.date_only();
    r.chuku_riqi = r.chuku_riqi.date_only();
    return r;
}

std::vector<check_step> purchase_checks(const jgshipin_caigou& record)
{
    steps s;
    s.refuse_if(record.name.isEmpty(), u"物资名称不能为空.");
    s.refuse_if(record.type.isEmpty(), u"请设置物资类别.");
    s.refuse_if(record.danwei.isEmpty(), u"请设置计量单位.");
    s.refuse_if(record.guige.isEmpty(), u"请设置规格.");
    s.refuse_if(record.xiangmu.isEmpty(), u"请设置所属项目。");
    // Written as !(num > 0) so a NaN quantity is refused as well as zero or a negative one.
    s.refuse_if(!(record.num > 0), u"数量必须大于0。");
    s.ask_if(!(record.price > 0), check_step::price_question, u"当前单价小于等于0,是否继续?。");
    // Comparing whole days lets an expiry at 09:00 pass a purchase at 10:00 on the same day.
    const jgshipin_caigou cut = with_whole_days(record);
    s.refuse_if(cut.baozhi_riqi < cut.caigou_riqi, u"保质日期必须大于等于采购日期.");
    // The range checks use the uncut record and come after the date check, so a date refusal takes
    // their place.
    s.refuse_out_of_range(record.num, u"采购数量");
    s.refuse_out_of_range(record.price, u"单价");
    return s.take();
}

std::vector<check_step> stock_in_checks(const jgshipin_ruku& record, int mode)
{
    steps s;
    s.refuse_if(record.name.isEmpty(), u"物资名称不能为空.");
    s.refuse_if(record.type.isEmpty(), u"请设置物资类别.");
    s.refuse_if(record.danwei.isEmpty(), u"请设置计量单位.");
    s.refuse_if(record.xiangmu.isEmpty(), u"请设置所属项目。");
    s.refuse_if(!(record.num > 0), u"数量必须大于0。");
    s.ask_if(!(record.chuku_price > 0), check_step::price_question, price_question);
    lot_dates(s, with_whole_days(record));
    // This check comes after the dates, so a bad date hides a negative stock.
    s.refuse_if(record.kucun_num < 0, u"库存数量必须必须大于等于0.");
    s.refuse_out_of_range(record.kucun_num, u"库存数量");
    s.refuse_out_of_range(record.chuku_price, u"出库单价");
    // Only an add asks the final question; a change ends after the checks.
    s.ask_if(mode == mode_add, check_step::final_question, u"确定要入库吗?");
    return s.take();
}

std::vector<check_step> stock_out_checks(const jgshipin_chuku& record, int mode,
                                         double stock_bound)
{
    steps s;
    s.refuse_if(record.name.isEmpty(), u"物资名称不能为空.");
    s.refuse_if(record.type.isEmpty(), u"请设置物资类别.");
    s.refuse_if(record.danwei.isEmpty(), u"请设置计量单位.");
    s.refuse_if(record.xiangmu.isEmpty(), u"请设置所属项目。");
    s.refuse_if(record.ck_xiangmu.isEmpty(), u"请设置出库项目。");
    s.refuse_if(!(record.num > 0), u"数量必须大于0。");
    s.ask_if(!(record.chuku_price > 0), check_step::price_question, price_question);
    // A NaN bound skips this check; otherwise both sides are compared after scaled_thousandths
    // rather than as raw doubles.
    s.refuse_if(!std::isnan(stock_bound) &&
                    scaled_thousandths(record.chuku_num) > scaled_thousandths(stock_bound),
                u"出库数量必须小于等于库存数量");
    // This comes after the bound check, so a negative quantity within the bound is refused here.
    s.refuse_if(!(record.chuku_num > 0), u"出库数量必须大于0");
    const jgshipin_chuku cut = with_whole_days(record);
    lot_dates(s, cut);
    // Only an add refuses a negative listed stock.
    s.refuse_if(mode == mode_add && record.kucun_num < 0, u"库存数量必须必须大于等于0.");
    // An expiry before the stock-out day is refused only while the reason is "正常"; any other
    // reason lets it pass.
    s.refuse_if(cut.baozhi_riqi < cut.chuku_riqi && record.chuku_yuanyin == QStringLiteral("正常"),
                u"物资的保质日期,小于了出库日期,那么出库原因必须为[过期]或者[损坏]。");
    // Uses the cut copy, so a stock-in and a stock-out on the same day pass whatever their times.
    s.refuse_if(cut.ruku_riqi > cut.chuku_riqi, u"出库日期必须大于等于入库日期.");
    s.refuse_out_of_range(record.chuku_num, u"出库数量");
    s.refuse_out_of_range(record.chuku_price, u"出库单价");
    s.ask_if(mode == mode_add, check_step::final_question, u"确定要出库吗?");
    return s.take();
}
