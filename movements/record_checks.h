#pragma once

#include "data/records/jgshipin_caigou.h"
#include "data/records/jgshipin_chuku.h"
#include "data/records/jgshipin_ruku.h"

#include <QString>

#include <vector>

// The checks that the purchase, stock-in lot and stock-out dialogs run when the user confirms,
// as pure functions of the record. Each returns the steps the user meets, in order: questions
// go on only when answered Yes, and a refusal (always the last step) keeps the dialog open.
// No step at all, or only questions answered Yes, means the record may go.
struct check_step {
    enum kind_t {
        refusal,        // shown under the application's title, OK button
        price_question, // "提示", question icon, Yes and No
        final_question, // "警告", warning icon, Yes and No
    };
    kind_t kind = refusal;
    QString text;

    friend bool operator==(const check_step&, const check_step&) = default;
};

// Modes of the lot and stock-out dialogs.
constexpr int mode_add = 1;
constexpr int mode_change = 2;

// The record as it goes back to the caller: the purchase and expiry dates (and, for lots and
// stock-outs, the stock-in and stock-out dates) at 00:00:00 of their day.
jgshipin_caigou with_whole_days(jgshipin_caigou r);
jgshipin_ruku with_whole_days(jgshipin_ruku r);
jgshipin_chuku with_whole_days(jgshipin_chuku r);

std::vector<check_step> purchase_checks(const jgshipin_caigou& record);
std::vector<check_step> stock_in_checks(const jgshipin_ruku& record, int mode);
// stock_bound: the most the stock-out may take, compared in thousandths. An add passes the
// lot's listed stock; a change passes the lot's current stock plus the stock-out's old
// quantity. A bound that is no number (NaN) checks nothing.
std::vector<check_step> stock_out_checks(const jgshipin_chuku& record, int mode,
                                         double stock_bound);
