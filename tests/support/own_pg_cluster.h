#pragma once

#include <QString>

// A PostgreSQL cluster of a test's own (scripts/pg-cluster in a temporary folder), so the test
// can stop and start its server under open connections while other tests go on using theirs.
// Commits are written through before they are told (synchronous_commit), so what was saved
// outlives a stop. Stopped and removed again by the destructor.
class own_pg_cluster {
public:
    own_pg_cluster();
    ~own_pg_cluster();
    own_pg_cluster(const own_pg_cluster&) = delete;
    own_pg_cluster& operator=(const own_pg_cluster&) = delete;

    // Starts it; the failure's text, or an empty text.
    QString start();
    // Its connection string without a database, as pg_book takes one; empty until started.
    const QString& server() const { return m_server; }

    // Stops the server at once, as a machine that goes away (pg_ctl stop -m immediate), and
    // starts it again with its data; true when done.
    bool down();
    bool up();

private:
    QString m_folder;
    QString m_server;
};
