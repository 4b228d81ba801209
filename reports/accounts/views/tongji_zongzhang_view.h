#pragma once

#include "reports/accounts/model/tongji_zongzhang_compute.h"
#include "reports/accounts/pages/tongji_zongzhang_doc.h"
#include "reports/accounts/pages/tongji_zongzhang_mingxi_doc.h"

#include "reports/accounts/views/project_report_view.h"

#include <memory>

class ClarquentDoc;

// The inputs, buttons and page model of the general ledger and its detail (one design, two
// page models): project, period, category 1006 and material name 1000; 统计 1005, 批量打印
// 1004, 打印当前页 1064, 导出 1065.
class general_ledger_view_base : public project_report_view {
    Q_OBJECT
public:
    general_ledger_view_base(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent);

    QString type_text;
    QString shipin_name;

    void on_compute() override;

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

    // The report's page model, and building a fresh one from the query: false (after showing
    // why) when a load failed or the build was refused, the shown pages then kept.
    virtual qzv_table& model() = 0;
    virtual bool rebuild(const tongji_zongzhang_query& query) = 0;
};

// 统计总账: the day totals of stock taken in and issued, at purchase prices.
class tongji_zongzhang_view : public general_ledger_view_base {
    Q_OBJECT
public:
    explicit tongji_zongzhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);
    const tongji_zongzhang_doc& document() const { return *m_doc; }

protected:
    qzv_table& model() override { return *m_doc; }
    bool rebuild(const tongji_zongzhang_query& query) override;
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<tongji_zongzhang_doc> m_doc = std::make_unique<tongji_zongzhang_doc>();
};

// 统计总账明细: every lot and stock-out of the days, at purchase prices.
class tongji_zongzhang_mingxi_view : public general_ledger_view_base {
    Q_OBJECT
public:
    explicit tongji_zongzhang_mingxi_view(ClarquentDoc& doc, QWidget* parent = nullptr);
    const tongji_zongzhang_mingxi_doc& document() const { return *m_doc; }

protected:
    qzv_table& model() override { return *m_doc; }
    bool rebuild(const tongji_zongzhang_query& query) override;
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<tongji_zongzhang_mingxi_doc> m_doc =
        std::make_unique<tongji_zongzhang_mingxi_doc>();
};
