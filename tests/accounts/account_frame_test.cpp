#include "account_screen.h"

#include "reports/accounts/views/account_report_view.h"
#include "reports/accounts/views/account_templates.h"

#include "reports/engine/qzv_page_set.h"

#include "platform/ui/data_exchange.h"

using ado::ole_date;

namespace {

// A ledger-family screen on the frame: its computation records the query it was given.
class ledger_like_view : public account_report_view {
public:
    explicit ledger_like_view(ClarquentDoc& doc)
        : account_report_view(chaoshi_pandian_form(), family::ledger, doc)
    {
    }
    void on_compute() override
    {
        account_query q;
        if (read_account_query(q))
            queries.push_back(q);
    }
    std::vector<account_query> queries;

protected:
    page_source& page_set() override { return m_set; }
    jgpage_setup page_setup() const override { return {}; }

private:
    qzv_page_set m_set;
};

class AccountFrame : public account_screen {};

} // namespace

TEST_F(AccountFrame, LedgerFamilyZoomsAndChecksItsInputs)
{
    ledger_like_view view(doc);
    view.initial_update();
    // The first computation runs at once, for the first project over today.
    ASSERT_EQ(view.queries.size(), 1u);
    EXPECT_EQ(view.queries[0].xiangmu, QStringLiteral("一食堂"));
    EXPECT_TRUE(view.queries[0].first_day == view.queries[0].balance_day);
    EXPECT_DOUBLE_EQ(view.preview()->zoom(), 1.45);
    EXPECT_EQ(view.preview()->total_size(), QSize(1149, 1626)); // A4 portrait, 793 x 1122, at 1.45

    ui::data_exchange dx(view.form(), ui::data_exchange::to_controls);
    // Cut to their days before they are compared: the same day passes both checks.
    ole_date first(2024, 3, 10, 10), last(2024, 3, 10, 8), balance(2024, 3, 10, 23);
    dx.date(1012, first);
    dx.date(1013, last);
    dx.date(1014, balance);
    type(view.form(), 1001, QStringLiteral("大米"));
    click(view.form(), 1004);
    ASSERT_EQ(view.queries.size(), 2u);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(view.queries[1].last_day == ole_date(2024, 3, 10));
    EXPECT_EQ(view.queries[1].shipin_name, QStringLiteral("大米"));
    EXPECT_EQ(view.queries[1].type_filter, QString()); // no category in the ledger family
}
