#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ui {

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
// part was just done by the digit before. Keys typed in a row (a run) that spell a whole date,
// eight digits or year, month and day with separators between them, are that date whichever
// part they were typed into: the run is typed again over the date's parts as they were before
// it, blanked, and the time of day stays.
struct date_typing {
    QString text;
    int part = 0;       // the part selected
    bool whole = false; // the whole text selected
    // What went before the next key: the part before the selected one was just done by a digit;
    // the keys typed in a row so far, and the text before them.
    bool part_done = false;
    QString run;
    QString run_from;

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
    // A pasted text: a whole date is taken whole and its last part ended; anything else is typed
    // key by key. False when a key of it cannot be taken.
    bool paste(const QString& pasted);
    // Whether keys typed in a row spell a whole date.
    static bool spells_date(const QString& keys);
    // What a paste gives the field: the text without blanks at its ends, and without the time of
    // day of a date copied with one ("2021-08-05 10:00:00", "2021-08-05T10:00").
    static QString pasted_date(const QString& clipboard);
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
    void retype_run();
    void end_part();
    void set_part(int i, const QString& digits);
    QString part_text(int i) const;
};

} // namespace ui
