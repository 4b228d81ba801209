/*
 * Replaces the template's placeholder list with a one-column QTreeWidget of checkable rows, one
 * per entry of permission_bits, ticked from quanxian when the dialog opens. Each row keeps its
 * index into permission_bits as user data. on_ok ORs the bits of the ticked rows into a new word.
 */
#include "admin/user_quanxian_dlg.h"

#include "admin/admin_templates.h"

#include "data/convert.h"
#include "data/settings/app_globals.h"

#include <QHeaderView>
#include <QTreeWidget>

user_quanxian_dlg::user_quanxian_dlg(QWidget* parent)
    : ui::template_dialog(user_quanxian_dlg_template(), parent), m_list(new QTreeWidget(this))
{
    // The template's list stands for a list with check boxes: a check-box list takes its place.
    QWidget* placeholder = ui::find_control<QWidget>(this, admin_ids::list);
    if (placeholder) {
        m_list->setGeometry(placeholder->geometry());
        // The tree takes the list id as its object name, so lookups by that id find it instead of
        // the deleted placeholder.
        delete placeholder;
    }
    m_list->setObjectName(QString::number(admin_ids::list));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("权限名称")});
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    m_list->setColumnWidth(0, 120);
}

void user_quanxian_dlg::on_init_dialog()
{
    ui::template_dialog::on_init_dialog();
    m_list->clear();
    for (std::size_t i = 0; i < permission_bits.size(); ++i) {
        auto* row = new QTreeWidgetItem(m_list, {get_permission_name(permission_bits[i])});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setData(0, Qt::UserRole, int(i));
        row->setCheckState(0, (quanxian & permission_bits[i]) ? Qt::Checked : Qt::Unchecked);
    }
}

void user_quanxian_dlg::on_ok()
{
    // The word starts from zero, so bits of quanxian outside permission_bits are lost when 确定 is
    // pressed.
    quint32 word = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        const int index = row->data(0, Qt::UserRole).toInt();
        // An index outside permission_bits is skipped rather than read.
        if (row->checkState(0) == Qt::Checked && index >= 0 && index < int(permission_bits.size()))
            word |= permission_bits[std::size_t(index)];
    }
    quanxian = word;
    done(ui::id_ok);
}
