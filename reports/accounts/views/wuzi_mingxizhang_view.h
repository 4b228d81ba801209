#pragma once

#include "reports/accounts/pages/wuzi_mingxizhang_docs.h"
#include "reports/accounts/views/account_report_view.h"

#include <memory>

// 物资明细账: the material statement of a project and period, one document per material.
class wuzi_mingxizhang_view : public account_report_view {
    Q_OBJECT
public:
    explicit wuzi_mingxizhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    void on_compute() override;
    const wuzi_mingxizhang_docs& docs() const { return *m_docs; }

protected:
    page_source& page_set() override { return *m_docs; }
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<wuzi_mingxizhang_docs> m_docs = std::make_unique<wuzi_mingxizhang_docs>();
};
