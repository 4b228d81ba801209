#pragma once

#include "reports/movement_ledgers/daily_ledger.h"

#include <QString>

#include <optional>

class ClarquentDoc;

// What the daily-ledger screen keeps between its events: the project and calendar day it
// shows, the day record in its fields, the ledger of its last 统计, whether the screen is busy
// with its own fields, and what may be stored. The screen reads its inputs, calls this and
// shows what it says. Each screen owns one, so two open screens never share it.
class daily_ledger_session {
public:
    explicit daily_ledger_session(ClarquentDoc& doc)
        : m_doc(doc)
    {
    }

    // While the screen writes its fields (a record shown, the project combo filled) or reads
    // them for 统计, the change notifications they raise are its own doing, not a choice: the
    // screen holds one of these over that work, and choose ignores what comes meanwhile.
    class [[nodiscard]] field_work {
    public:
        explicit field_work(daily_ledger_session& s)
            : m_session(s)
        {
            ++m_session.m_field_work;
        }
        ~field_work() { --m_session.m_field_work; }
        field_work(const field_work&) = delete;
        field_work& operator=(const field_work&) = delete;

    private:
        daily_ledger_session& m_session;
    };
    field_work working_on_fields() { return field_work(*this); }

    // A project or day chosen. Only a real change of project or calendar day reloads the day
    // record (the stored one, or the project's presets) and drops the ledger built for the
    // previous choice, so an old day's ledger is never printed under a new day. Returns true
    // when it reloaded; a choice that comes while the screen works on its fields is ignored.
    // project_key is the key of the project row picked (load_day_record): another entry of
    // the same listed name is another project.
    bool choose(const QString& xiangmu, const ado::ole_date& day, picked_key project_key = no_row_key);
    // Whether choose would reload for this choice now.
    bool is_change(const QString& xiangmu, const ado::ole_date& day, picked_key project_key = no_row_key) const;
    // Whether a project and day were chosen yet.
    bool chosen() const { return m_chosen; }

    const QString& xiangmu() const { return m_xiangmu; }
    picked_key project_key() const { return m_project_key; }
    const ado::ole_date& day() const { return m_day; }
    // The record to show in the fields: loaded by choose, then as the last 统计 computed and
    // stored it (or, its save failed, what was entered; refused for another save, moved over
    // the stored row).
    const jgmeiri_taizhang& record() const { return m_record; }
    // Whether the record is the day as loaded or as stored: false from a 统计 whose save failed
    // (the entries it counted are in no row) until a save succeeds or another day is loaded.
    bool record_kept() const { return m_record_kept; }
    // result_ok, or the message of the last reload that failed.
    const QString& load_result() const { return m_load_result; }

    struct outcome {
        QString load_result = QStringLiteral("OK"); // the stock-out load
        QString save_result =
            QStringLiteral("OK"); // storing the day; not tried after a failed load
        bool built = false;
        // When the save was refused for another save of the day (refused_for_another_save: a
        // change's words, or the add's where no row was stored when the day was read): the day
        // as this screen had read it (its presets when no row was stored then), and as it is
        // stored now.
        std::optional<jgmeiri_taizhang> read;
        std::optional<jgmeiri_taizhang> stored;
    };
    // 统计 with the values the user entered for the chosen project and day: counts the day's
    // stock-outs, computes the ledger and stores the record it shows, held to the row last read
    // or stored. The save counts the day again in its own transaction and stores that count's
    // figures; once stored, the record and the ledger's day are the row as the reader reads it
    // back, and the ledger's lines are that count's, so the page shows what is stored even when
    // another program saved a stock-out of the day meanwhile. When another program (or screen)
    // stored the day since, nothing is written, the save result says so with the day as read
    // and as stored, and the record is what was entered moved over the stored row
    // (typed_over_stored: the entries the user changed kept, the others as stored). Whatever
    // made the save fail, the record (what was entered) is counted over the day's stock-outs
    // and not stored (record_kept is false), the ledger is the day as stored (as last read or
    // refused over; the project's presets where none is stored) counted over them too, and the
    // next 统计 or save_again stores the record. 启用 is taken from the entered record once, as
    // a plain tick or not, for the figures and the record alike. A failed load builds and
    // stores nothing and keeps the previous ledger.
    outcome query(const jgmeiri_taizhang& entered);

    // Stores the record again (the hidden 存入数据库 button): only the figures of a successful
    // 统计 for the current choice are ever stored (after a refused one, what was entered over
    // the stored day, as it counted it); without one nothing happens.
    QString save_again();

    // The ledger of the last successful 统计 for the current choice, of the day as stored: after
    // a failed save, the day as stored (after a refused one, the other program's) until a save
    // of the record goes through.
    const std::optional<daily_ledger>& ledger() const { return m_ledger; }

private:
    QString save();

    ClarquentDoc& m_doc;
    int m_field_work = 0;
    bool m_chosen = false;
    QString m_xiangmu;
    picked_key m_project_key = no_row_key;
    ado::ole_date m_day;
    std::optional<stored_text> m_project; // the chosen project as stored: the day's key
    jgmeiri_taizhang m_record;
    std::optional<jgmeiri_taizhang> m_opened; // the stored row as last read or read back
    jgmeiri_taizhang m_read;                  // that row, or the presets read when none was
    bool m_record_kept = true;
    QString m_load_result = QStringLiteral("OK");
    std::optional<daily_ledger> m_ledger;
};
