#pragma once

#include <QString>

// The connection settings: provider, server (for a file database, the database file),
// database name (empty selects the file database), login name and password.
struct jgdb_settings {
    QString provider = QStringLiteral("SQLNCLI10");
    QString server;
    QString data_base_name = QStringLiteral("book_db");
    QString user_name;
    QString password;

    friend bool operator==(const jgdb_settings&, const jgdb_settings&) = default;
};
