#pragma once

#include "movements/movement_columns.h"

#include "screen_kit/list_selection.h"

#include "data/doc/result_text.h"
#include "data/records/record_columns.h"

#include <QString>

// The confirm of an add whose dialog shows copies of a stored row (a purchase its material's,
// a lot its purchase's, a stock-out its lot's): add(record, opened) runs, `opened` being the
// record as the dialog showed those copies. When the stored row changed meanwhile in a copy the
// user may type there (or in what the dialog presets from it: a stock-out's unit price, a lot's
// stock and planned price), the data layer refuses in the form
// of a change of a row saved meanwhile (text_source_changed, the record then holding `opened`
// with the copies as stored now): the refusal names each shown column the other save changed,
// with its stored text (`columns`), over the dialog, which stays open showing what was typed over
// the stored copies (typed_over_stored), and `opened` becomes those stored copies, to which the
// next confirm is held. Any other result is handed back as it is, for the caller to tell.
template <class Record, class Dialog, class Add>
QString add_over_copies(Dialog& dialog, Record& record, Record& opened,
                        const column_table<Record>& columns, Add add, const QString& caption = {})
{
    const Record typed = record;
    const QString result = add(record, opened);
    if (result == text_source_changed) {
        ok_or_tell(changed_meanwhile_text(headings_of(columns), row_texts(columns, opened),
                                          row_texts(columns, record),
                                          typed_kept_text(QStringLiteral("确认")), text_source_changed),
                   &dialog, caption);
        dialog.show_record(typed_over_stored(typed, opened, record));
        opened = record;
    }
    return result;
}
