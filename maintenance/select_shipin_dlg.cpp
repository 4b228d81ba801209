/*
 * Runs the material picker: the filter edits and the query button feed run_query, which reloads
 * from the document only while the name field is empty, and fill_list then redraws the rows. Each
 * row carries its index into m_materials as item data, so after column sorts on_ok still maps the
 * first selected row to its material. The dialog is made resizable, and size_list stretches the
 * list to the right edge on opening and after each resize.
 */
#include "maintenance/select_shipin_dlg.h"

#include "maintenance/maintenance_templates.h"
#include "maintenance/picker_name_filter.h"

#include "screen_kit/list_selection.h"

#include "data/clarquent_doc.h"
#include "data/convert.h"

#include "platform/ui/message_sink.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int name_edit = 1000;
constexpr int producer_edit = 1001;
constexpr int supplier_edit = 1007;
constexpr int query_button = 1004;

// Gives an empty string when the template has no edit under that id.
QString edit_text(const select_shipin_dlg& dlg, int id)
{
    auto* edit = dlg.control<QLineEdit>(id);
    return edit ? edit->text() : QString();
}

} // namespace

select_shipin_dlg::select_shipin_dlg(ClarquentDoc& doc, QWidget* parent)
    : ui::template_dialog(select_shipin_dlg_form(), parent), m_doc(doc),
      m_list(control<ui::CQzvListCtrl>(maintenance_ids::list))
{
    // Resizable, unlike the other dialogs: the list grows with it.
    const QSize size = this->size();
    // The template's size is kept and restored after the limits are lifted, so the dialog opens at
    // its designed size but can then be dragged to any size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // Each keystroke in any of the three edits reruns the query; with a name typed, this only
    // refilters the loaded rows.
    for (const int id : {name_edit, producer_edit, supplier_edit})
        connect(control<QLineEdit>(id), &QLineEdit::textChanged, this, [this] { run_query(); });
    if (auto* query = control<QPushButton>(query_button))
        connect(query, &QPushButton::clicked, this, [this] { run_query(); });
    // A double click off any row gives a negative item, which is ignored rather than taken as a
    // confirm.
    connect(m_list, &ui::CQzvListCtrl::item_double_clicked, this, [this](int item) {
        if (item >= 0)
            on_ok();
    });
    connect(m_list, &ui::CQzvListCtrl::column_clicked, this,
            [this](int column) { on_column_click(column); });
}

void select_shipin_dlg::on_init_dialog()
{
    m_list->set_extended_style(ui::lvs_ex_gridlines | ui::lvs_ex_headerdragdrop |
                               ui::lvs_ex_fullrowselect | ui::lvs_ex_flatsb);
    // Several rows may be selected, but on_ok takes only the first of them.
    m_list->set_single_selection(false);
    if (m_list->column_count() == 0) {
        const struct {
            const char16_t* heading;
            int width;
        } columns[] = {{u"名称", 120},         {u"计量单位", 100},       {u"物资存放地点", 100},
                       {u"生产企业", 100},     {u"供货商", 100},         {u"供货商执照", 100},
                       {u"供货商许可证", 100}, {u"供货商其它凭证", 100}, {u"供货商联系方式", 100},
                       {u"物资类别", 100}};
        int i = 0;
        for (const auto& c : columns)
            m_list->insert_column(i++, QString::fromUtf16(c.heading), ui::lvcfmt_center, c.width);
    }
    run_query();
    size_list();
}

void select_shipin_dlg::run_query()
{
    const QString name = edit_text(*this, name_edit);
    // A new load happens only with the name field empty; once a name is typed, producer and
    // supplier changes no longer reload, and the name narrows the last load. For example, typing 白
    // after 50 materials were loaded filters those 50 without asking the document.
    if (name.isEmpty()) {
        jgshipin_info_query q;
        q.qiye_name =
            conditions::contains(QStringLiteral("qiye_name"), edit_text(*this, producer_edit));
        q.gonghuoshang =
            conditions::contains(QStringLiteral("gonghuoshang"), edit_text(*this, supplier_edit));
        m_materials.remove_all();
        std::vector<jgshipin_info> rows;
        // A failed load says why, and shows what it delivered.
        ok_or_tell(m_doc.load_shipin_info(q, rows), this);
        for (const jgshipin_info& r : rows)
            m_materials.add(r);
    }
    fill_list();
}

void select_shipin_dlg::fill_list()
{
    const QString filter = edit_text(*this, name_edit);
    // Redraw stays off while rows are rebuilt, so the list repaints once when it is switched back
    // on.
    m_list->set_redraw(false);
    m_list->delete_all_items();
    for (int i = 0; i < m_materials.size(); ++i) {
        const jgshipin_info& m = m_materials.items()[std::size_t(i)];
        if (!picker_name_matches(m.name, filter))
            continue;
        const QString texts[] = {m.name,          m.danwei,     m.cunfangdi,
                                 m.qiye_name,     m.gonghuoshang, m.ghs_zhizhao,
                                 m.ghs_xukezheng, m.ghs_other_zheng, m.ghs_lianxi,
                                 m.type};
        const int item = m_list->insert_item(m_list->item_count(), texts[0]);
        for (int c = 1; c < int(std::size(texts)); ++c)
            m_list->set_item_text(item, c, texts[c]);
        // The row keeps its index into m_materials rather than its list position, because
        // filtering skips materials and sorting reorders rows; if only material 7 matches, row 0
        // carries 7.
        m_list->set_item_data(item, quintptr(i));
    }
    m_list->set_redraw(true);
    m_list->viewport()->update();
}

void select_shipin_dlg::on_ok()
{
    const std::vector<int> rows = m_list->selected_items();
    // With nothing selected, the dialog stays open after the notice and m_picked keeps its old
    // value.
    if (rows.empty()) {
        ui::show_message(QStringLiteral("请在列表中选中一条记录。"), QString(), ui::icon_none,
                         ui::buttons_ok, this);
        return;
    }
    m_picked = m_materials.get_at(int(m_list->item_data(rows.front())));
    done(ui::id_ok);
}

void select_shipin_dlg::on_column_click(int column)
{
    // The direction flips on every click, whichever column is clicked: starting from 1, the first
    // click sorts ascending, and a following click on another column sorts descending.
    m_sort_descending = m_sort_descending ? 0 : 1;
    m_sort_column = column;
    // Every column sorts by the pinyin key of its text; the name column by the material's name.
    m_list->sort_items_ex([this](int a, int b) {
        const QString ka = get_pinyin_text(m_list->item_text(a, m_sort_column));
        const QString kb = get_pinyin_text(m_list->item_text(b, m_sort_column));
        const int order = ka.compare(kb, Qt::CaseSensitive);
        return m_sort_descending ? -order : order;
    });
}

void select_shipin_dlg::resizeEvent(QResizeEvent* event)
{
    ui::template_dialog::resizeEvent(event);
    size_list();
}

void select_shipin_dlg::size_list()
{
    if (!m_list)
        return;
    QRect r = m_list->geometry();
    // Only the right edge moves, to 6 pixels inside the dialog's width, leaving a 5-pixel margin:
    // at width 800 the list's right edge becomes 794.
    r.setRight(width() - 5 - 1);
    m_list->setGeometry(r);
}
