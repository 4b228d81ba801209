#include "reports/movement_ledgers/daily_ledger_session.h"

#include "data/doc/result_text.h"
#include "data/records/record_tables.h"
#include "reports/movement_ledgers/line_paging.h"

bool daily_ledger_session::is_change(const QString& xiangmu, const ado::ole_date& day,
                                     picked_key project_key) const
{
    return m_field_work == 0 && !(m_chosen && xiangmu == m_xiangmu &&
                                  project_key == m_project_key && same_calendar_day(day, m_day));
}

bool daily_ledger_session::choose(const QString& xiangmu, const ado::ole_date& day,
                                  picked_key project_key)
{
    if (!is_change(xiangmu, day, project_key))
        return false;
    m_chosen = true;
    m_xiangmu = xiangmu;
    m_project_key = project_key;
    m_day = day.date_only();
    day_record loaded = load_day_record(m_doc, xiangmu, m_day, project_key);
    m_load_result = loaded.result;
    m_record = loaded.day;
    m_opened = loaded.stored ? std::optional(loaded.day) : std::nullopt;
    m_record.xiangmu = xiangmu;
    m_record.riqi = m_day;
    m_project = m_record.project;
    m_read = m_record;
    m_record_kept = true;
    m_ledger.reset();
    return true;
}

daily_ledger_session::outcome daily_ledger_session::query(const jgmeiri_taizhang& entered)
{
    outcome out;
    jgmeiri_taizhang in = entered;
    in.xiangmu = m_xiangmu;
    in.riqi = m_day;
    in.project = m_project;
    in.buzhu_qiyong = entered.buzhu_qiyong == 1 ? 1 : 0;
    daily_ledger d = compute_daily_ledger(m_doc, in);
    out.load_result = d.result;
    if (!d.ok())
        return out;
    m_record = d.day;
    m_ledger = std::move(d);
    out.built = true;
    const jgmeiri_taizhang read = m_read;
    out.save_result = save();
    if (refused_for_another_save(out.save_result)) {
        out.read = read;
        out.stored = m_read;
    }
    return out;
}

QString daily_ledger_session::save_again()
{
    if (!m_ledger)
        return result_ok;
    return save();
}

QString daily_ledger_session::save()
{
    jgmeiri_taizhang day = m_record;
    std::optional<std::vector<movement_line>> counted;
    const QString result = save_day_record(m_doc, day, m_opened, &counted);
    // The day's stock-outs as the save counted them in its transaction, else as 统计 did.
    std::vector<movement_line> lines = counted ? std::move(*counted) : std::move(m_ledger->lines);
    m_record_kept = result == result_ok;
    if (result == result_ok) {
        // What was stored, as the next read sees it, is what the next save is held to, and what
        // the ledger shows, over the stock-outs its figures were counted from.
        m_record = day;
        m_opened = day;
        m_read = day;
        m_ledger = daily_ledger_of(day, std::move(lines));
        m_ledger->day = day;
        return result;
    }
    jgmeiri_taizhang entered = m_record;
    if (refused_for_another_save(result)) {
        // Refused for another save of the day (day holds it as stored): the entries typed stay,
        // moved over the stored row, and the next save is held to the stored row.
        entered = typed_over_stored(m_record, m_read, day);
        m_opened = day;
        m_read = day;
    }
    // Whatever refused the save, what was typed is in no row: the fields keep it, counted over
    // the day's stock-outs, and the ledger shows the day as stored (as last read, or the
    // project's presets where no row is stored).
    m_record = daily_ledger_of(entered, lines).day;
    m_ledger = daily_ledger_of(m_read, std::move(lines));
    return result;
}
