#pragma once

#include "reports/accounts/pages/wuzi_yuemingxizhang_docs.h"
#include "reports/accounts/views/account_report_view.h"

#include <memory>

// 物资月消耗表: the monthly consumption of a project and period, one document per category.
class wuzi_yuemingxizhang_view : public account_report_view {
    Q_OBJECT
public:
    explicit wuzi_yuemingxizhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    void on_compute() override;
    const wuzi_yuemingxizhang_docs& docs() const { return *m_docs; }

protected:
    page_source& page_set() override { return *m_docs; }
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<wuzi_yuemingxizhang_docs> m_docs = std::make_unique<wuzi_yuemingxizhang_docs>();
};
