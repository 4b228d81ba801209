#pragma once

#include "reports/accounts/pages/chaoshi_pandian_docs.h"
#include "reports/accounts/views/account_report_view.h"

#include <memory>

// 物资盘点: the stocktaking of a project from a balance day, one document per material.
class chaoshi_pandian_view : public account_report_view {
    Q_OBJECT
public:
    explicit chaoshi_pandian_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    void on_compute() override;
    const chaoshi_pandian_docs& docs() const { return *m_docs; }

protected:
    page_source& page_set() override { return *m_docs; }
    jgpage_setup page_setup() const override;

private:
    std::unique_ptr<chaoshi_pandian_docs> m_docs = std::make_unique<chaoshi_pandian_docs>();
};
