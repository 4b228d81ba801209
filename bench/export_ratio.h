#pragma once

class ClarquentDoc;

namespace bench {

// A ledger's 统计 (its computation and the build of its pages, as the screen does them) and
// its export (the screen's: every page written, the file closed and read back aside under a
// progress that never stops it), each the best of a few runs.
struct export_against_count {
    double count_ms = 0;
    double export_ms = 0;
    double ratio() const { return count_ms > 0 ? export_ms / count_ms : 0; }
};

struct year_ledger_exports {
    export_against_count detail;  // 统计明细账
    export_against_count monthly; // 按月统计明细账
};

// Both for the book's first project over 2024 (the book's last year), exported into a folder
// of their own that goes afterwards; nothing is opened. Throws std::runtime_error when a
// computation or an export fails.
year_ledger_exports year_detail_ledger_exports(ClarquentDoc& doc);

// The worse of the two ratios (export time / 统计 time).
double year_detail_ledger_export_ratio(ClarquentDoc& doc);

} // namespace bench
