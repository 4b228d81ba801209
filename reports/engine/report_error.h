#pragma once

#include <QString>

#include <stdexcept>

// A refused call on a page model (bad merge corners, an index outside the grid, a missing
// worksheet). Carries the text the user is shown; report views catch it and show it, so a
// faulty build never ends the program.
class report_error : public std::runtime_error {
public:
    explicit report_error(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
