#pragma once

#include "reports/movement_ledgers/daily_ledger.h"

#include <QString>

#include <optional>

class ClarquentDoc;

// What the daily-ledger screen keeps between its events: the project and calendar day it
// shows, the day record in its fields, and the ledger of its last 统计. Each screen owns one,
// so two open screens never share it.
class daily_ledger_session {
public:
    explicit daily_ledger_session(ClarquentDoc& doc)
        : m_doc(doc)
    {
    }

    // A project or day chosen. Only a real change of project or calendar day reloads the day
    // record (the stored one, or the project's presets) and drops the ledger built for the
    // previous choice, so an old day's ledger is never printed under a new day. Returns true
    // when it reloaded.
    bool choose(const QString& xiangmu, const ado::ole_date& day);

    const QString& xiangmu() const { return m_xiangmu; }
    const ado::ole_date& day() const { return m_day; }
    // The record to show: loaded by choose, then as the last 统计 computed and stored it.
    const jgmeiri_taizhang& record() const { return m_record; }
    // result_ok, or the message of the last reload that failed.
    const QString& load_result() const { return m_load_result; }

    struct outcome {
        QString load_result = QStringLiteral("OK"); // the stock-out load
        QString save_result =
            QStringLiteral("OK"); // storing the day; not tried after a failed load
        bool built = false;
    };
    // 统计 with the values the user entered for the chosen project and day: loads the day's
    // stock-outs, computes the ledger and stores the record it shows. A failed load builds and
    // stores nothing and keeps the previous ledger.
    outcome query(const jgmeiri_taizhang& entered);

    // Stores the record again (the hidden 存入数据库 button): only the figures of a successful
    // 统计 for the current choice are ever stored; without one nothing happens.
    QString save_again();

    // The ledger of the last successful 统计 for the current choice.
    const std::optional<daily_ledger>& ledger() const { return m_ledger; }

private:
    ClarquentDoc& m_doc;
    bool m_chosen = false;
    QString m_xiangmu;
    ado::ole_date m_day;
    jgmeiri_taizhang m_record;
    QString m_load_result = QStringLiteral("OK");
    std::optional<daily_ledger> m_ledger;
};
