#pragma once

#include "reports/engine/qzv_page_set.h"
#include "reports/movement_ledgers/movement_reports.h"
#include "reports/movement_ledgers/pages/sanlian_dan_doc.h"
#include "reports/movement_ledgers/pages/yue_dan_doc.h"

#include <QString>

// The triplicate forms of one query: one form per six records, pages numbered through.
class sanlian_dan_docs : public qzv_page_set {
public:
    explicit sanlian_dan_docs(const sanlian_layout& layout)
        : m_layout(layout)
    {
    }

    // Replaces every form.
    void build(const paged_report& report, const QString& org);

private:
    const sanlian_layout& m_layout;
};

// The monthly forms of one query: one document per material category, pages numbered
// through.
class yue_dan_docs : public qzv_page_set {
public:
    explicit yue_dan_docs(const yue_dan_layout& layout)
        : m_layout(layout)
    {
    }

    // Replaces every document.
    void build(const monthly_report& report, const QString& org);

private:
    const yue_dan_layout& m_layout;
};
