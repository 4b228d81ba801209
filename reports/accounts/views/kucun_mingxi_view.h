#pragma once

#include "reports/accounts/pages/kucun_mingxi_doc.h"

#include "reports/engine/views/report_view.h"

#include "platform/ado/ole_date.h"

#include <memory>

class ClarquentDoc;

// 库存明细单: the lots of a project taken in over a range of days that still hold more than a
// threshold, with their remaining value. Nothing is shown before the first 统计.
class kucun_mingxi_view : public report_view {
    Q_OBJECT
public:
    explicit kucun_mingxi_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    ado::ole_date date_from = ado::ole_date::now();
    ado::ole_date date_to = ado::ole_date::now();
    QString type_text;
    double threshold = 0.0;

    void on_compute();
    const kucun_mingxi_doc& document() const { return *m_doc; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    ClarquentDoc& m_data;
    std::unique_ptr<kucun_mingxi_doc> m_doc = std::make_unique<kucun_mingxi_doc>();
};
