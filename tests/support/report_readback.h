#pragma once

#include "reports/engine/views/report_export.h"

#include "platform/sheet/file_opener.h"

#include "support/temp_dir.h"
#include "support/xlsx_readback.h"

#include <QJsonObject>

#include <gtest/gtest.h>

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
