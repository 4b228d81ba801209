#pragma once

#include <QProcess>
#include <QString>

#include <memory>
#include <vector>

// Points the process's CUPS client at a server (a socket path), or back at the machine's own
// with an empty text, as CUPS_SERVER would at the program's start: libcups reads that variable
// once and keeps the first server it used, so a test that changes it must say so.
void use_cups_server(const QByteArray& server);

// A private CUPS server for one test: cupsd in a temporary directory listening on a local
// socket, with one cups-pdf queue as the default printer. The process's CUPS_SERVER points at
// it while the object lives, and the client reads no settings of the user's or the machine's
// (lpoptions defaults, PRINTER, LPDEST), which would name a printer the server does not have.
// cups-pdf writes each job to ~/PDF of the job's user.
class cups_server {
public:
    explicit cups_server(const QString& dir);
    ~cups_server();
    cups_server(const cups_server&) = delete;
    cups_server& operator=(const cups_server&) = delete;

    // Empty when the server runs with its default queue; else why it could not be started.
    const QString& failure() const { return m_failure; }
    QString queue() const { return QStringLiteral("storeroom_pdf"); }
    // The server's error log (shown when a job goes wrong).
    QString log() const;
    // The documents of the jobs the server took, as they were handed to it (kept after the
    // job), oldest first.
    QStringList spooled_files() const;
    // Where the queue writes its PDF files.
    static QString output_dir();
    // Runs a CUPS command (cupsreject, cupsdisable, lpstat, ...) on this server; empty when it
    // succeeded, else its error output. The output is kept in `out` when given.
    QString command(const QString& program, const QStringList& args, QString* out = nullptr) const;

private:
    QString m_dir;
    QString m_failure;
    // An environment variable as it was before the server set it.
    struct saved_variable {
        const char* name;
        bool was_set;
        QByteArray value;
        void restore() const;
    };
    std::vector<saved_variable> m_saved;
    QProcess m_cupsd;
};
