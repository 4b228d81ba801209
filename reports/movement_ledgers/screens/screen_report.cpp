#include "reports/movement_ledgers/screens/screen_report.h"

#include "reports/movement_ledgers/movement_reports.h"
#include "reports/movement_ledgers/pages/caigou_dan_doc.h"
#include "reports/movement_ledgers/pages/form_page_sets.h"
#include "reports/movement_ledgers/pages/taizhang_doc.h"

#include <optional>
#include <utility>

namespace {

using paged_compute = paged_report (*)(ClarquentDoc&, const movement_report_inputs&);
using monthly_compute = monthly_report (*)(ClarquentDoc&, const movement_report_inputs&);

// keeps_stock_ins: the ledger keeps the records its computation loaded, for 导出数据.
class taizhang_report : public screen_report {
public:
    taizhang_report(const taizhang_layout& layout, paged_compute compute,
                    bool keeps_stock_ins = false)
        : m_layout(layout)
        , m_doc(layout)
        , m_compute(compute)
        , m_keeps_stock_ins(keeps_stock_ins)
    {
    }
    page_source& source() override { return m_doc; }
    void set_page_setup(const jgpage_setup& setup) override { m_doc.set_page_setup(setup); }
    QString run(ClarquentDoc& doc, const movement_report_inputs& in, const QString& org,
                work_progress* progress) override
    {
        paged_report r = m_compute(doc, in);
        if (!r.ok()) {
            m_last.reset();
            return r.result;
        }
        // Built aside, so a build given up leaves the pages shown as they were.
        taizhang_doc fresh(m_layout);
        fresh.set_page_setup(m_doc.page_setup());
        if (!fresh.build(r, org, progress))
            return r.result;
        m_doc = std::move(fresh);
        m_last.reset();
        if (m_keeps_stock_ins)
            m_last = loaded_stock_ins{r.params.xiangmu, std::move(r.stock_ins)};
        return r.result;
    }
    const loaded_stock_ins* last_stock_ins() const override
    {
        return m_last ? &*m_last : nullptr;
    }

private:
    const taizhang_layout& m_layout;
    taizhang_doc m_doc;
    paged_compute m_compute;
    bool m_keeps_stock_ins;
    std::optional<loaded_stock_ins> m_last;
};

class caigou_dan_report : public screen_report {
public:
    page_source& source() override { return m_doc; }
    void set_page_setup(const jgpage_setup& setup) override { m_doc.set_page_setup(setup); }
    void build_empty(const QString& org) override
    {
        // The empty list of day 0, as the screen shows before its first query.
        caigou_dan_params p;
        p.org = org;
        m_doc.build_header(p);
    }
    QString run(ClarquentDoc& doc, const movement_report_inputs& in, const QString& org,
                work_progress*) override
    {
        const paged_report r = compute_purchase_list(doc, in);
        if (r.ok()) {
            caigou_dan_params p;
            p.xiangmu = r.params.xiangmu;
            p.date_from = r.params.date_from;
            p.date_to = r.params.date_to;
            p.org = org;
            m_doc.build(p, r.pages);
        }
        return r.result;
    }

private:
    caigou_dan_doc m_doc;
};

class sanlian_report : public screen_report {
public:
    sanlian_report(const sanlian_layout& layout, paged_compute compute)
        : m_set(layout)
        , m_compute(compute)
    {
    }
    page_source& source() override { return m_set; }
    void set_page_setup(const jgpage_setup& setup) override { m_set.set_page_setup(setup); }
    QString run(ClarquentDoc& doc, const movement_report_inputs& in, const QString& org,
                work_progress*) override
    {
        const paged_report r = m_compute(doc, in);
        if (r.ok())
            m_set.build(r, org);
        return r.result;
    }

private:
    sanlian_dan_docs m_set;
    paged_compute m_compute;
};

class yue_report : public screen_report {
public:
    yue_report(const yue_dan_layout& layout, monthly_compute compute)
        : m_set(layout)
        , m_compute(compute)
    {
    }
    page_source& source() override { return m_set; }
    void set_page_setup(const jgpage_setup& setup) override { m_set.set_page_setup(setup); }
    QString run(ClarquentDoc& doc, const movement_report_inputs& in, const QString& org,
                work_progress*) override
    {
        const monthly_report r = m_compute(doc, in);
        if (r.ok())
            m_set.build(r, org);
        return r.result;
    }

private:
    yue_dan_docs m_set;
    monthly_compute m_compute;
};

} // namespace

std::unique_ptr<screen_report> make_caigou_dan_report()
{
    return std::make_unique<caigou_dan_report>();
}

std::unique_ptr<screen_report> make_caigou_taizhang_report()
{
    return std::make_unique<taizhang_report>(caigou_taizhang_layout(), compute_purchase_ledger);
}
std::unique_ptr<screen_report> make_ruku_taizhang_report()
{
    return std::make_unique<taizhang_report>(ruku_taizhang_layout(), compute_stock_in_ledger, true);
}
std::unique_ptr<screen_report> make_chuku_taizhang_report()
{
    return std::make_unique<taizhang_report>(chuku_taizhang_layout(), compute_stock_out_ledger);
}
std::unique_ptr<screen_report> make_caigou_sanlian_report()
{
    return std::make_unique<sanlian_report>(caigou_sanlian_layout(), compute_purchase_forms);
}
std::unique_ptr<screen_report> make_ruku_sanlian_report()
{
    return std::make_unique<sanlian_report>(ruku_sanlian_layout(), compute_stock_in_forms);
}
std::unique_ptr<screen_report> make_chuku_sanlian_report()
{
    return std::make_unique<sanlian_report>(chuku_sanlian_layout(), compute_stock_out_forms);
}
std::unique_ptr<screen_report> make_yue_ruku_report()
{
    return std::make_unique<yue_report>(yue_ruku_dan_layout(), compute_monthly_stock_in);
}
std::unique_ptr<screen_report> make_yue_chuku_report()
{
    return std::make_unique<yue_report>(yue_chuku_dan_layout(), compute_monthly_stock_out);
}
