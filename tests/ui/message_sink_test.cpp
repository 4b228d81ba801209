/*
 * Tests the message sink in two ways. With none installed, every question gets its most cautious
 * answer. A recording sink answers from its script, records each message and fails the test on a
 * question it was not given an answer for.
 */
#include "platform/ui/message_sink.h"

#include "ui/recording_sink.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(MessageSink, NobodyAskedMeansNoQuestionIsConfirmed)
{
    // With the sink cleared, show_message uses its default. The table expects that default to
    // answer OK for a plain message, otherwise No, or Cancel where Cancel is offered.
    ui::set_message_sink(nullptr);
    const struct {
        ui::message_buttons buttons;
        ui::message_answer answer;
    } cases[] = {
        {ui::buttons_ok, ui::answer_ok},
        {ui::buttons_yes_no, ui::answer_no},
        {ui::buttons_yes_no_cancel, ui::answer_cancel},
        {ui::buttons_ok_cancel, ui::answer_cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::show_message(QStringLiteral("删除?"), QString(), ui::icon_none, c.buttons),
                  c.answer)
            << c.buttons;
}

TEST(MessageSink, AnUnscriptedQuestionFailsTheTestWithItsText)
{
    // EXPECT_NONFATAL_FAILURE requires exactly one nonfatal failure inside the block, with a
    // message containing the given text. The sink is scoped to the block, so it is uninstalled
    // before the scripted part begins.
    EXPECT_NONFATAL_FAILURE(
        {
            recording_sink sink;
            EXPECT_EQ(ui::show_message(QStringLiteral("确定要删除吗?"), QString(), ui::icon_none,
                                       ui::buttons_yes_no),
                      ui::answer_no);
        },
        "unscripted question: 确定要删除吗?");
    recording_sink sink;
    sink.answers = {ui::answer_yes};
    EXPECT_EQ(ui::show_message(QStringLiteral("确定?"), QString(), ui::icon_none,
                               ui::buttons_yes_no),
              ui::answer_yes);
    // The script was used up by the previous call, so this answers OK only if the two-argument
    // form defaults to OK-only buttons. The count of 2 covers both calls made through this sink.
    EXPECT_EQ(ui::show_message(QStringLiteral("好"), QString()), ui::answer_ok);
    EXPECT_EQ(sink.messages.size(), 2u);
}

} // namespace
