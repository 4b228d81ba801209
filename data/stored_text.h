#pragma once

#include "platform/ado/session.h"
#include "platform/ado/variant.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <compare>

// A text as the book stores it, byte for byte: blanks at its ends and bytes that are not whole
// UTF-8 (which read as U+FFFD) are its own, so two rows hold one stored text only when their
// bytes are the same. Kept in the file database's form (UTF-8, an unpaired surrogate as its
// own code point), into which a server's text goes without loss.
class stored_text {
public:
    stored_text() = default;
    // The text a cell holds; NULL holds the empty one.
    static stored_text of_cell(const ado::stored_cell& cell);
    // A text as a write of it stores it.
    static stored_text of_text(QStringView text);

    // As the cell reads, untrimmed.
    QString text() const;
    // Whether the bytes are what writing their reading gives: false for bytes that are not
    // whole UTF-8, which read as U+FFFD.
    bool whole() const;
    const QByteArray& bytes() const { return m_bytes; }

    // What stands for it in a statement: the placeholder and the value bound to it. A text
    // binds itself; bytes that no text writes (only the file database holds them) bind as
    // bytes cast to text, so a comparison or a write takes them as they are.
    QString placeholder() const;
    ado::variant value() const;

    friend bool operator==(const stored_text&, const stored_text&) = default;
    friend std::strong_ordering operator<=>(const stored_text& a, const stored_text& b)
    {
        return QByteArrayView(a.m_bytes).compare(QByteArrayView(b.m_bytes)) <=> 0;
    }

private:
    QByteArray m_bytes;
};
