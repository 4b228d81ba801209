#pragma once

// Dates in a sheet. The spreadsheet numbers days from 1899-12-30 as the date type's day numbers
// do (the fraction the time of day), but it has no number for a day before 1900 and counts a
// 29 February 1900 that never was: its numbers read back as the same day only from 1 March
// 1900 on. An earlier day goes into a sheet as text.
namespace sheet {

constexpr double first_serial_day = 61; // 1900-03-01

// Whether a day number (days from 1899-12-30) goes into a sheet as the spreadsheet's own date.
constexpr bool has_date_serial(double day_number)
{
    return day_number >= first_serial_day;
}

} // namespace sheet
