#pragma once

#include "reports/engine/views/report_view.h"
#include "reports/movement_ledgers/daily_ledger_session.h"
#include "reports/movement_ledgers/pages/meiri_taizhang_doc.h"

class ClarquentDoc;

// The daily-ledger screen 每日台账统计: a project and a day, the day's figures, and 统计, which
// builds the daily usage ledger of the day's stock-outs and stores the day. Choosing another
// project or day shows what is stored for it and clears the preview.
class meiri_taizhang_view : public report_view {
    Q_OBJECT
public:
    explicit meiri_taizhang_view(ClarquentDoc& doc, QWidget* parent = nullptr);
    ~meiri_taizhang_view() override;

    const meiri_taizhang_doc& page_model() const { return m_page; }
    const daily_ledger_session& session() const { return m_session; }

    // 统计: the fields read (启用 with them, once), the project checked, the session asked.
    void query();
    // A project or day picked: the session decides whether it is a change to show. Entries
    // typed for the day shown and not stored are given up only when the user says so; kept,
    // the project and day that hold them are chosen again.
    void choice_changed();
    // The diner and subsidy edits follow the 启用 box.
    void enable_clicked();

protected:
    void on_initial_update() override;
    // Closed over entries no 统计 stored, it asks as a load over them does; kept, it stays open.
    void closeEvent(QCloseEvent* event) override;
    void do_data_exchange(ui::data_exchange& dx) override;

private:
    // update_data under the session's field work, so the notifications it raises are no choice.
    bool exchange_fields(bool read);
    void show_record(const jgmeiri_taizhang& record);
    // The texts of the fields the user enters the day in.
    QStringList entry_texts() const;
    // The entries a day's save may be refused over, their labels and a day's texts of them.
    static QStringList entry_headings();
    static QStringList day_entries(const jgmeiri_taizhang& day);
    // Whether the fields hold entries that no 统计 has stored.
    bool entries_unsaved() const;
    // True when there are none, or the user says to give them up.
    bool entries_given_up();
    // The key of the project row the combo's entry stands for (twins listed alike each have one).
    std::int64_t project_key();
    // The entry of the project row with that key (-1 when none).
    int project_index(std::int64_t key);

    ClarquentDoc& m_doc;
    daily_ledger_session m_session;
    meiri_taizhang_doc m_page;
    ado::ole_date m_day;
    jgmeiri_taizhang m_fields; // what the fields show, as the data exchange reads them
    QStringList m_entries_shown; // entry_texts() as the session's record was last shown
};
