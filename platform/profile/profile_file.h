#pragma once

#include <QString>

namespace profile {

// Reader and writer of ini ("profile") files: [section] headers and key=value lines, UTF-8
// with or without a byte-order mark, "\n" or "\r\n" line ends.
//
// Semantics follow the Windows profile functions that the settings files were made for:
// - section and key names compare without regard to case, and only the first section of a
//   name is looked in (a later duplicate is ignored, as is a key before any section);
// - blanks around names and values are dropped; lines starting with ';' are comments;
// - an empty value is a value: it is returned instead of the default;
// - a value read keeps at most max_value_length UTF-16 code units (a surrogate pair is never
//   split);
// - writing a key changes only that key's line (or adds it at the end of its section, or adds
//   the section at the end of the file); every other line, comment and the line-end style stay
//   as they were. The file is replaced atomically, and not at all when the key holds the value
//   already.
// No call throws; a file that is missing or unreadable reads as empty.

constexpr int max_value_length = 259;

QString get_string(const QString& file, const QString& section, const QString& key,
                   const QString& default_value = {});

// The value parsed as the Windows profile functions do: leading blanks, an optional sign, then
// decimal digits (or hexadecimal after "0x"), stopping at the first other character; a value
// without digits gives 0. A missing key, or an empty value, gives default_value.
int get_int(const QString& file, const QString& section, const QString& key, int default_value);

// Returns false, leaving the file untouched, when it cannot be read or written, or when a name
// or the value could not be read back as written: an empty section or key name, a line break
// anywhere, ']' in the section name, '=' in the key or a key starting with '[' or ';'.
bool write_string(const QString& file, const QString& section, const QString& key,
                  const QString& value);

// Writes the value in decimal ("%d").
bool write_int(const QString& file, const QString& section, const QString& key, int value);

} // namespace profile
