#pragma once

#include "data/records/column_lengths.h"

#include "platform/ui/data_exchange.h"

#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

// The data exchange of the fields that the purchase, stock-in lot and stock-out dialogs share,
// under the same control ids in all three.

// A combo box showing a stored value. Read: the text it shows. Written: the entry of exactly
// that text when there is one; otherwise an editable box shows the value as typed, with no
// entry selected, and a drop-down list gets the value as an entry of its own and selects it,
// or selects nothing when keep_unlisted is false (a new record's carried-over value must be
// chosen again); an empty value leaves its selection. The prefix rule of
// data_exchange::combo_text would put "斤装" in place of a stored "斤", or the first project
// in place of a deleted one, and the record would silently change when written back; this way
// it keeps its value.
void exchange_stored_text(ui::data_exchange& dx, QWidget* host, int id, QString& value,
                          bool keep_unlisted = true);

// The material, supplier and purchase fields of a purchase, lot or stock-out record (all but
// the 规格, production date and batch number, which only the purchase dialog shows).
template <typename Movement>
void exchange_purchase_part(ui::data_exchange& dx, QWidget* host, Movement& r)
{
    dx.text(1000, r.name);
    exchange_stored_text(dx, host, 1018, r.danwei);
    dx.text(1001, r.qiye_name);
    dx.text(1007, r.gonghuoshang);
    dx.text(1008, r.ghs_zhizhao);
    dx.text(1009, r.ghs_xukezheng);
    dx.text(1010, r.ghs_other_zheng);
    dx.text(1011, r.ghs_lianxi);
    dx.text(1003, r.cunfangdi);
    exchange_stored_text(dx, host, 1017, r.type);
    dx.date(1012, r.caigou_riqi);
    dx.date(1013, r.baozhi_riqi);
    exchange_stored_text(dx, host, 1006, r.xiangmu);
    dx.number(1014, r.num);
    dx.number(1015, r.price);
    dx.text(1016, r.danjuhao);
}

// Limits each field to the length of the column the record's column table writes its member
// to.
template <typename Record>
void limit_texts(ui::data_exchange& dx, const Record& r,
                 std::initializer_list<std::pair<int, QString Record::*>> fields)
{
    for (const auto& [id, member] : fields)
        dx.max_chars(id, r.*member, column_text_length<Record>(member));
}

// The longest text each text field of the purchase part takes. Goes after
// exchange_purchase_part.
template <typename Movement>
void limit_purchase_part(ui::data_exchange& dx, const Movement& r)
{
    using M = Movement;
    limit_texts<M>(dx, r,
                   {{1000, &M::name},
                    {1018, &M::danwei},
                    {1001, &M::qiye_name},
                    {1007, &M::gonghuoshang},
                    {1008, &M::ghs_zhizhao},
                    {1009, &M::ghs_xukezheng},
                    {1010, &M::ghs_other_zheng},
                    {1011, &M::ghs_lianxi},
                    {1003, &M::cunfangdi},
                    {1017, &M::type},
                    {1006, &M::xiangmu},
                    {1016, &M::danjuhao}});
}
