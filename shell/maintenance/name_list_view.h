#pragma once

#include "shell/maintenance/maintenance_list_view.h"
#include "shell/maintenance/screen_list.h"

class ClarquentDoc;

// The screens that keep a table of plain names: one name field that filters 查询 and names a
// new record, a one-column list, 查询, 增加 and 删除. The members of the family differ only in
// their template and their table's operations (name_table below).
class name_list_view : public maintenance_list_view {
    Q_OBJECT
public:
    // The operations of one name table. The name filter matches anywhere in the name.
    struct name_table {
        const ui::dialog_template& (*form)();
        QString (*load)(ClarquentDoc& doc, const QString& name_filter,
                        std::vector<jgshipin_type>& out);
        QString (*add)(ClarquentDoc& doc, jgshipin_type& record);
        QString (*remove)(ClarquentDoc& doc, const QString& name);
        // The template's 修改 button, permanently disabled, goes with 删除 under the
        // permission rule.
        bool has_modify_button;
    };

    const jiliangdanwei_list& screen_rows() const { return m_rows; }

protected:
    name_list_view(const name_table& table, QWidget* parent);

    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

private:
    void on_query();
    void on_add();
    void on_delete();
    void fill_name_list(const QString& select_name);

    const name_table& m_table;
    jiliangdanwei_list m_rows;
    QString m_name;
};

// Material categories (module "物质类别").
class wuzhi_leibie_view : public name_list_view {
    Q_OBJECT
public:
    explicit wuzhi_leibie_view(QWidget* parent = nullptr);
};

// Units of measure (module "计量单位").
class jiliang_danwei_view : public name_list_view {
    Q_OBJECT
public:
    explicit jiliang_danwei_view(QWidget* parent = nullptr);
};

// Specifications (module "规格信息管理").
class guige_info_view : public name_list_view {
    Q_OBJECT
public:
    explicit guige_info_view(QWidget* parent = nullptr);
};

// Stock-out projects (module "出库项目信息"); added ones keep the id -1 on the screen.
class chuku_xiangmu_view : public name_list_view {
    Q_OBJECT
public:
    explicit chuku_xiangmu_view(QWidget* parent = nullptr);
};
