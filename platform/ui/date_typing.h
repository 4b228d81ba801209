#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ui {

struct date_reading;

// What a key typed into a date field does to its text, as a desktop date field takes typing:
// the text is "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", its parts (year, month, day, hour, minute,
// second) at fixed places, one part selected at a time (or the whole text).
//
// A part that holds all its digits is taken whole: the next digit starts it anew. A part being
// typed shows the digits typed so far followed by blanks. A digit fills the part, and the part is
// done when it has all its digits or when no further digit could keep it a month, day, hour,
// minute or second ("4" in the day is day 04); the next part is then selected (the last part
// stays selected). A separator ends the part being typed; right after a part was done it is
// taken as the separator that follows it. Leaving a part (a separator, another part chosen,
// leaving the field) fills a part of one digit with a leading zero; a year needs all four
// digits. Erasing blanks a whole part, or takes back the last digit of the part being typed;
// with the whole text selected a digit or an erase starts the whole date anew.
//
// A separator typed into a part that holds all its digits goes on to the next part, unless that
// part was just done by the digit before; 年, 月 and 日 are separators too.
//
// Keys typed in a row (a run) are also read as a date typed whole (date_reading.h): once they
// spell one, or leave the part they were typed into (a digit after the last part was typed full
// by them: "2025" typed over the day), they are that date as far as they go, whichever part they
// were typed into; keys that then can be no whole date refuse the run whole: the date parts are
// blanked, the whole text selected, and the rest of the run refused too. A paste is one date
// whole or refused whole; so are keys that come at once (an input method's commit) and leave
// their part.
struct date_typing {
    QString text;
    int part = 0;       // the part selected
    bool whole = false; // the whole text selected
    // What went before the next key: the part before the selected one was just done by a digit;
    // the keys typed in a row so far, and the text before them.
    bool part_done = false;
    QString run;
    QString run_from;
    // The run filled the last part; it is read as a date typed whole; it was refused.
    bool filled_last = false;
    bool reading = false;
    bool refused = false;
    // The last key or paste spelled a whole date.
    bool spelled_whole = false;

    // The state of a field showing `text` with characters [start, start + length) selected (the
    // cursor alone when length is 0): the part under the selection or the cursor, or the whole
    // text when the selection reaches over more than one part.
    static date_typing from_selection(const QString& text, int start, int length);

    int parts() const;
    // Where part i stands in the text, and its width.
    static int part_start(int i);
    static int part_width(int i);
    // The part at a cursor position (a position on a separator belongs to the part before it).
    int part_at(int position) const;

    // One key each; false when the key cannot be taken here (a refusal the field tells).
    bool type(QChar c);
    // Keys that come at once: a whole date as pasted, or typed into the selected part when they
    // stay in it; anything else is refused whole. False when refused.
    bool type_run(const QString& keys);
    // A pasted text: a whole date is taken whole (the time of day of the field stays) and its
    // last part ended; anything else is refused whole. False when refused.
    bool paste(const QString& pasted);
    void erase();
    // Leaves the current part (see above) and selects part i.
    void go_to(int i);
    // Leaves the current part, as leaving the field does.
    void finish();

    // The date and time the text gives: every part typed and a real calendar day and time.
    std::optional<QDateTime> value() const;
    // Whether some part is still being typed or blank.
    bool incomplete() const;

private:
    bool type_key(QChar c, bool after_done);
    bool overflows(QChar c) const;
    void show_reading(const date_reading& r);
    void refuse();
    void end_run();
    void end_part();
    void set_part(int i, const QString& digits);
    QString part_text(int i) const;
};

} // namespace ui
