#pragma once

#include "screen_kit/list_screen.h"
#include "screen_kit/screen_list.h"

#include "data/records/jgchuku_xiangmu.h"
#include "data/records/jgshipin_type.h"
#include "data/text_lengths.h"

// The screens that keep a table of plain names: one name field that filters 查询 and names a
// new record, a one-column list, 查询, 增加 and 删除. The members of the family differ in
// their template, their table's record and their table's operations (name_table below).
class name_list_view : public list_screen {
    Q_OBJECT
protected:
    // name_length: the longest name the table holds.
    name_list_view(const ui::dialog_template& t, ClarquentDoc& doc, QWidget* parent,
                   bool has_modify_button, int name_length);

    void do_data_exchange(ui::data_exchange& dx) override;
    void on_initial_update() override;

    // The table's part, on the screen list of its own records. load_rows fills the list as it
    // reads (load_into_list).
    virtual void load_rows(const QString& name_filter) = 0;
    // Adds a record of that name; on "OK" it is appended to the screen list.
    virtual QString add_row(const QString& name) = 0;
    // 删除 of the selected rows; false when nothing was asked to be deleted.
    virtual bool delete_selected_rows() = 0;
    virtual int row_count() const = 0;
    virtual QString name_at(int index) const = 0;

private:
    void on_query();
    void on_add();
    void on_delete();
    void fill_name_list(int select_index);

    bool m_has_modify_button;
    int m_name_length;
    QString m_name;
};

// The operations of one name table. The name filter matches anywhere in the name.
template <typename R>
struct name_table {
    const ui::dialog_template& (*form)();
    QString (*load)(ClarquentDoc& doc, const QString& name_filter, std::vector<R>& out);
    QString (*add)(ClarquentDoc& doc, R& record);
    QString (*remove)(ClarquentDoc& doc, R& record);
    // The template's 修改 button, permanently disabled, goes with 删除 under the permission rule.
    bool has_modify_button;
    const char16_t* table_name;
};

// A name screen over the records of one table.
template <typename R>
class name_table_view : public name_list_view {
public:
    const screen_list<R>& screen_rows() const { return m_rows; }

protected:
    name_table_view(const name_table<R>& table, ClarquentDoc& doc, QWidget* parent)
        : name_list_view(table.form(), doc, parent, table.has_modify_button,
                         text_length(table.table_name, u"name")),
          m_table(table)
    {
    }

    void load_rows(const QString& name_filter) override
    {
        load_into_list(
            m_rows.items(), [&](std::vector<R>& out) { return m_table.load(doc(), name_filter, out); },
            [](const std::vector<R>& list) {
                return cells_by_texts(list, [](const R& r) { return QStringList{r.name}; });
            });
    }
    QString add_row(const QString& name) override
    {
        R record{};
        record.name = name;
        const QString result = m_table.add(doc(), record);
        if (result == result_ok)
            m_rows.add(record);
        return result;
    }
    bool delete_selected_rows() override
    {
        return delete_selected<R>([this](int i) { return m_rows.get_at(i); },
                                  [this](R& r) { return m_table.remove(doc(), r); },
                                  [this](const R& r) { m_rows.remove_by_id(r.id); });
    }
    int row_count() const override { return m_rows.size(); }
    QString name_at(int index) const override { return m_rows.items()[std::size_t(index)].name; }

private:
    const name_table<R>& m_table;
    screen_list<R> m_rows;
};

// Material categories (module "物质类别").
class wuzhi_leibie_view : public name_table_view<jgshipin_type> {
    Q_OBJECT
public:
    explicit wuzhi_leibie_view(ClarquentDoc& doc, QWidget* parent = nullptr);
};

// Units of measure (module "计量单位").
class jiliang_danwei_view : public name_table_view<jgjiliangdanwei> {
    Q_OBJECT
public:
    explicit jiliang_danwei_view(ClarquentDoc& doc, QWidget* parent = nullptr);
};

// Specifications (module "规格信息管理").
class guige_info_view : public name_table_view<jgjiliangdanwei> {
    Q_OBJECT
public:
    explicit guige_info_view(ClarquentDoc& doc, QWidget* parent = nullptr);
};

// Stock-out projects (module "出库项目信息"); a record keeps the id the data layer gave it.
class chuku_xiangmu_view : public name_table_view<jgchuku_xiangmu> {
    Q_OBJECT
public:
    explicit chuku_xiangmu_view(ClarquentDoc& doc, QWidget* parent = nullptr);
};
