/*
 * Checks ole_date, which turns day numbers counted from 1899-12-30 (the fraction being the time of
 * day) into calendar parts and back, parses stored and typed text, and formats with %-patterns;
 * invalid and null dates format as "Invalid DateTime" and as empty text.
 */
#include "platform/ado/ole_date.h"

#include <gtest/gtest.h>

using ado::ole_date;

TEST(OleDate, DayNumbersAndParts)
{
    struct row { double day; const char16_t* text; };
    // The whole part picks the day even when negative, so -1.25 is 1899-12-29 plus a quarter day
    // forward (06:00); the last row, 23:59:59.6 on day 2, rounds to the next second and so to
    // midnight of day 3.
    const row rows[] = {
        {0.0, u"1899-12-30 00:00:00"},
        {1.0, u"1899-12-31 00:00:00"},
        {45000.5, u"2023-03-15 12:00:00"},
        {-1.25, u"1899-12-29 06:00:00"},
        {2.0 + 23.0 / 24 + 59.0 / 1440 + 59.6 / 86400, u"1900-01-02 00:00:00"}, // rounds up a day
    };
    for (const row& r : rows)
        EXPECT_EQ(ole_date(r.day).iso_text(), QString::fromUtf16(r.text)) << r.day;
    EXPECT_DOUBLE_EQ(ole_date(2023, 3, 15, 12, 0, 0).day_number(), 45000.5);
    EXPECT_DOUBLE_EQ(ole_date(1899, 12, 29, 6, 0, 0).day_number(), -1.25);
}

TEST(OleDate, InvalidPartsAndStatus)
{
    EXPECT_FALSE(ole_date(2023, 2, 29).is_valid());
    EXPECT_TRUE(ole_date(2024, 2, 29).is_valid());
    EXPECT_FALSE(ole_date(2024, 13, 1).is_valid());
    // A two-digit year is refused as given rather than widened to a century.
    EXPECT_FALSE(ole_date(99, 1, 1).is_valid());
    EXPECT_EQ(ole_date::invalid_date().format(u"%Y"), QStringLiteral("Invalid DateTime"));
    EXPECT_EQ(ole_date::null_date().format(u"%Y"), QString());
    // Ordering holds only between valid dates.
    EXPECT_FALSE(ole_date::invalid_date() < ole_date(2024, 1, 1));
    EXPECT_FALSE(ole_date(2024, 1, 1) < ole_date::invalid_date());
}

TEST(OleDate, ParsesStoredAndTypedForms)
{
    struct row { const char16_t* in; const char16_t* out; };
    // A time alone lands on day 0, 1899-12-30; blanks around the text are trimmed and fractional
    // seconds dropped.
    const row rows[] = {
        {u"2024-03-01", u"2024-03-01 00:00:00"},
        {u"2024/3/1 7:05", u"2024-03-01 07:05:00"},
        {u"2024-03-01T23:59:59", u"2024-03-01 23:59:59"},
        {u" 2024-03-01 10:11:12.345 ", u"2024-03-01 10:11:12"},
        {u"12:30:00", u"1899-12-30 12:30:00"},
    };
    for (const row& r : rows)
        EXPECT_EQ(ole_date::parse(QString::fromUtf16(r.in)).iso_text(), QString::fromUtf16(r.out))
            << QString::fromUtf16(r.in).toStdString();
    for (const char16_t* bad : {u"", u"abc", u"2024-02-30", u"2024-03-01 25:00", u"2024-03-01x"})
        EXPECT_FALSE(ole_date::parse(QString::fromUtf16(bad)).is_valid());
    const QByteArray stored = "2023-03-15 12:00:00";
    // The byte overload reads stored text by pointer and length.
    EXPECT_DOUBLE_EQ(ole_date::parse(stored.constData(), int(stored.size())).day_number(), 45000.5);
}

TEST(OleDate, FormatPatterns)
{
    const ole_date d(2024, 1, 5, 8, 9, 10);
    EXPECT_EQ(d.format(u"%Y-%m-%d"), QStringLiteral("2024-01-05"));
    EXPECT_EQ(d.format(u"%Y-%m-%d    %H:%M:%S"), QStringLiteral("2024-01-05    08:09:10"));
    EXPECT_EQ(d.format(u"%y%%"), QStringLiteral("24%"));
    // Sunday counts as 1, so Friday is 6.
    EXPECT_EQ(d.day_of_week(), 6); // a Friday
}
