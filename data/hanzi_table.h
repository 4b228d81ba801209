#pragma once

#include <QString>

#include <vector>

// One character of the hanzi table: a UTF-16 code unit and its pinyin letters.
struct HANZITOYINJIE {
    char16_t hanzi = 0;
    QString pinyin;
};

// The table loaded at start-up, sorted strictly ascending by code unit (unsigned). Read only
// after the load; nothing else may change it.
extern std::vector<HANZITOYINJIE> hanzi_table;

// Empties hanzi_table and fills it from the file at path. Returns 1 on success, 0 on failure;
// after a failure the table is empty. The file: an 11-byte header, a 32-bit little-endian entry
// count, then entries of one UTF-16LE code unit (not 0) and UTF-16LE pinyin up to and including
// ';' (only ASCII letters of it are kept). A count that does not match the entries, entries out
// of order, a zero code unit or a stray trailing byte fail the load. A file that ends inside a
// pinyin also shows a message through ui::show_message.
int load_hanzi_table(const QString& path);

// Index of the entry of c in hanzi_table, or -1.
int find_hanzi(char16_t c);

// The pinyin of c, or c itself as a one-character text when it has no entry.
QString pinyin_of_char(char16_t c);

// pinyin_of_char of every code unit of text, joined with nothing between them. With an empty
// table the result equals text.
QString convert_to_pinyin(const QString& text);

// Per code unit: the first pinyin letter when it has an entry with a non-empty pinyin, else the
// code unit itself.
QString convert_to_pinyin_initials(const QString& text);
