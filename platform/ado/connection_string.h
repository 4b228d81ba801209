#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace ado {

// "key=value;key=value" connection strings. Keys compare without regard to case; a value may
// be quoted with double or single quotes (a doubled quote inside stands for one), which is how
// a value holding ';', '=' or quotes travels unchanged.
class connection_string {
public:
    static connection_string parse(const QString& text);

    QString value(const QString& key) const; // empty when absent
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    QString to_string() const;

    // A value as it must be written after "key=": quoted when it needs it.
    static QString quote_value(const QString& value);
    // An ODBC attribute value: braced when it needs it ('}' doubled inside).
    static QString quote_odbc_value(const QString& value);

private:
    std::vector<std::pair<QString, QString>> m_pairs;
};

} // namespace ado
