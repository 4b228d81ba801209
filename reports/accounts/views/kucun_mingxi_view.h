#pragma once

#include "reports/accounts/pages/kucun_mingxi_doc.h"
#include "reports/accounts/views/project_report_view.h"

#include <memory>

class ClarquentDoc;

// 库存明细单: the lots of a project taken in over a range of days that still hold more than a
// threshold, with their remaining value. Nothing is shown before the first 统计.
// Controls beyond the project and period: category 1006, threshold 1007; 统计 1005, 批量打印
// 1004, 打印当前页 1064, 导出 1026.
class kucun_mingxi_view : public project_report_view {
    Q_OBJECT
public:
    explicit kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    QString type_text;
    double threshold = 0.0;

    void on_compute() override;
    const kucun_mingxi_doc& document() const { return *m_doc; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<kucun_mingxi_doc> m_doc = std::make_unique<kucun_mingxi_doc>();
};
