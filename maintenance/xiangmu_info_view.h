#pragma once

#include "screen_kit/list_screen.h"
#include "maintenance/maintenance_lists.h"

// The projects (module "项目信息"): name, head count and subsidy per head and day. A project
// keeps its name; 修改 changes the head count and subsidy of the selected one.
class xiangmu_info_view : public list_screen {
    Q_OBJECT
public:
    explicit xiangmu_info_view(ClarquentDoc& doc, QWidget* parent = nullptr);

    const xiangmu_info_list& screen_rows() const { return m_rows; }

protected:
    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    void on_query();
    void on_add();
    void on_modify();
    void on_delete();
    void fill_list(int select_index);
    // A project's texts in the list's columns.
    static QStringList project_texts(const jgxiangmu_info& r);

    xiangmu_info_list m_rows;
    QString m_name;
    int m_xuesheng_num = 0;
    double m_price = 0.0;
};
