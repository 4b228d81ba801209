#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// Names as the lists show them: the readers trim texts at both ends (QString::trimmed: blanks,
// the ideographic space, line breaks), so two names stored with different blanks at their ends
// are listed, and matched, as one name. Rows written by earlier programs keep the blanks they
// were typed with. Every reader and every save gives a text this form.
inline QString listed_name(QString text)
{
    // Trimmed in place: a text with nothing to trim keeps its one buffer.
    return std::move(text).trimmed();
}

inline bool same_listed_name(QStringView a, QStringView b)
{
    return a.trimmed() == b.trimmed();
}

// Of names as stored, the one a reference to `name` means: the one stored exactly so, else the
// first listed alike. Its position, or -1 when no name is listed alike.
int meant_name(const std::vector<QString>& stored, QStringView name);
