#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

namespace ado {

// The file database keeps texts as UTF-8 bytes. A text is any sequence of UTF-16 code units,
// so an unpaired surrogate is written as the three bytes of its own code point (as UTF-8 would
// write it if it were a character) and read back as that unit: nothing is cut, replaced or
// merged with the character after it. NUL travels like any other character.
QByteArray text_to_bytes(QStringView text);
QString text_from_bytes(const char* bytes, std::size_t size);

// The code points of such bytes, unpaired surrogates as themselves, appended to out.
void code_points_of(const char* bytes, std::size_t size, std::vector<char32_t>& out);

} // namespace ado
