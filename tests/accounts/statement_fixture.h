#pragma once

// A small book for the statement tests: lots and stock-outs with chosen materials, projects,
// prices and days, written through the data layer.

#include "data/records/jgshipin_type.h"
#include "data/settings/app_globals.h"
#include "reports/accounts/model/account_query.h"

#include "account_book.h"
#include "support/doc_fixture.h"

class statement_fixture : public doc_fixture {
protected:
    void SetUp() override
    {
        doc_fixture::SetUp();
        if (IsSkipped()) return;
        current_user.name = QStringLiteral("保管员");
    }

    jgshipin_ruku take_in(const QString& name, const QString& type, double num, double price,
                          double sale, const ado::ole_date& day,
                          const QString& xiangmu = QStringLiteral("一食堂"))
    {
        return account_book::add_lot(doc, {name, num, price, sale, day, day, xiangmu, type});
    }
    jgshipin_chuku issue(const jgshipin_ruku& lot, double num, const ado::ole_date& day)
    {
        return account_book::issue(doc, lot, num, day);
    }

    void add_category(const QString& name)
    {
        jgshipin_type t;
        t.name = name;
        EXPECT_EQ(doc.add_shipin_type(&t), result_ok);
    }

    // March 2024, stock counted from the first of January.
    static account_query march(const QString& xiangmu = QStringLiteral("一食堂"))
    {
        account_query q;
        q.xiangmu = xiangmu;
        q.balance_day = ado::ole_date(2024, 1, 1);
        q.first_day = ado::ole_date(2024, 3, 1);
        q.last_day = ado::ole_date(2024, 3, 31);
        return q;
    }

    static ado::ole_date on(int month, int day, int hour = 9) { return {2024, month, day, hour, 0, 0}; }
};
