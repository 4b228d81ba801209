#pragma once

#include "reports/engine/views/report_export.h"

#include "platform/sheet/file_opener.h"

#include "support/temp_dir.h"
#include "support/xlsx_readback.h"

#include <QDir>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The cells of a report's export (its first sheet, or the one numbered from 0), read back;
// empty, and the calling test failed, when the export fails.
inline QJsonObject exported_report_cells(const page_source& pages, int sheet = 0)
{
    temp_dir dir;
    QString saved;
    sheet::set_file_opener([&](const QString& file) {
        saved = file;
        return true;
    });
    const bool ok = report::export_report(pages, QStringLiteral("报表"), nullptr, dir.path());
    sheet::set_file_opener({});
    EXPECT_TRUE(ok);
    return ok ? read_xlsx(saved, sheet)[QStringLiteral("cells")].toObject() : QJsonObject();
}

// The first sheet's cells of each report's export, read back in one start of the reader; empty
// ones, and the calling test failed, where an export fails.
inline std::vector<QJsonObject> exported_reports_cells(
    const std::vector<std::unique_ptr<page_source>>& reports)
{
    temp_dir dir;
    QStringList saved;
    sheet::set_file_opener([&](const QString& file) {
        saved << file;
        return true;
    });
    std::vector<bool> ok;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // A folder each: every export is named 报表.xlsx.
        const QString folder = dir.file(QString::number(i));
        QDir().mkpath(folder);
        const qsizetype before = saved.size();
        ok.push_back(report::export_report(*reports[i], QStringLiteral("报表"), nullptr, folder));
        EXPECT_TRUE(ok.back()) << "report " << i;
        if (saved.size() == before)
            saved << QString();
    }
    sheet::set_file_opener({});
    QStringList files;
    for (std::size_t i = 0; i < reports.size(); ++i)
        if (ok[i])
            files << saved[qsizetype(i)];
    const std::vector<QJsonObject> books = read_xlsx_files(files);
    std::vector<QJsonObject> cells;
    std::size_t next = 0;
    for (std::size_t i = 0; i < reports.size(); ++i)
        cells.push_back(ok[i] ? books[next++][QStringLiteral("cells")].toObject() : QJsonObject());
    return cells;
}
