/*
 * Runs a private cupsd for the print tests and tears it down again. The constructor checks that
 * cupsd, the cups-pdf backend and its PPD exist and that the process is root, writes both
 * configuration files under the given directory, and starts cupsd in the foreground. It then waits
 * for the socket, points the process's CUPS client and its settings folders at the server, and
 * adds the cups-pdf queue as the default with lpadmin. Any step that fails leaves its reason in
 * m_failure and skips the rest. The destructor stops cupsd, puts back the saved variables and
 * unsets CUPS_SERVER.
 */
#include "cups_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// True only when the file opens and every UTF-8 byte is written; the text is encoded twice, once
// to write it and once to compare the written count.
bool write_file(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// Empty text means success; otherwise the text names the program. A program that hangs for 30 s,
// or cannot be started at all, yields "did not finish", because waitForFinished also returns false
// then. Standard output is stored before the exit check, so `out` is filled even when the program
// fails.
QString run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return program + QStringLiteral(" did not finish");
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// Checked as a prerequisite and handed to lpadmin -P as the queue's driver.
constexpr const char* ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

} // namespace

// Clearing the variable rather than setting it empty makes libcups fall back to its own default
// server once the cached one is dropped.
void use_cups_server(const QByteArray& server)
{
    if (server.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    // Null forgets the server kept, so the next request reads CUPS_SERVER again.
    cupsSetServer(nullptr);
}

// Takes the home of the real user from the password database, or /root when there is no entry for
// that user.
QString cups_server::output_dir()
{
    const passwd* pw = getpwuid(getuid());
    return QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + QStringLiteral("/PDF");
}

// Each early return leaves m_saved empty and cupsd not started, so the destructor then restores
// nothing and only unsets CUPS_SERVER.
cups_server::cups_server(const QString& dir) : m_dir(dir)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
        || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))
        || !QFileInfo::exists(QString::fromLatin1(ppd))) {
        m_failure = QStringLiteral("cups or printer-driver-cups-pdf is not installed");
        return;
    }
    // Checked after the files, so a machine without cups reports the missing package first, even
    // when the process is not root.
    if (geteuid() != 0) {
        // cups-pdf runs only as root, which a server of an ordinary user cannot give it.
        m_failure = QStringLiteral("the cups-pdf backend needs the server to run as root");
        return;
    }
    // Filters run as the server's unprivileged user: they must reach the spool and the PPD.
    QFile::setPermissions(dir, QFileDevice::Permissions(0x7755));
    QDir d(dir);
    // These match the roots named in cups-files.conf below; mkpath succeeds quietly when a folder
    // already exists.
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "etc"})
        d.mkpath(QString::fromLatin1(sub));
    // tmp becomes writable by everyone, because cupsd's TempDir is used by filters running as an
    // unprivileged user.
    QFile::setPermissions(dir + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
    // The server listens only on this local socket; its appearance on disk is also the sign, used
    // below, that cupsd is ready.
    const QString socket = dir + QStringLiteral("/cups.sock");
    // Anyone may use and administer the server without authentication, so lpadmin and the other
    // tools need no password. PreserveJobFiles keeps the documents that spooled_files lists after
    // a job ends.
    const QString conf = QStringLiteral(
        "Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
        "PreserveJobFiles Yes\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(socket);
    // Every writable root lives under dir, while ServerBin and DataDir point at the system's
    // installed filters and data.
    const QString files = QStringLiteral(
        "ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
        "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
        "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                              .arg(dir);
    if (!write_file(dir + QStringLiteral("/etc/cupsd.conf"), conf)
        || !write_file(dir + QStringLiteral("/etc/cups-files.conf"), files)) {
        m_failure = QStringLiteral("cannot write the server configuration");
        return;
    }
    // With merged channels, the readAll below shows cupsd's error and normal output together when
    // it never listens.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this QProcess's child, so the destructor can terminate
    // it.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), dir + QStringLiteral("/etc/cupsd.conf"),
                   QStringLiteral("-s"), dir + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        m_failure = QStringLiteral("cupsd did not start");
        return;
    }
    // Polls for at most 100 × 100 ms, that is 10 s, and stops as soon as the socket exists.
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(100);
    if (!QFileInfo::exists(socket)) {
        m_failure = QStringLiteral("cupsd did not listen: ") + QString::fromLocal8Bit(m_cupsd.readAll());
        return;
    }
    // libcups reads the client settings once, at its first call in a thread: the user's
    // lpoptions under HOME, the machine's under CUPS_SERVERROOT. Both point at empty folders
    // before that call, and back when the server goes.
    for (const char* name : {"HOME", "CUPS_SERVERROOT"})
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    // client/home becomes HOME, and client itself becomes CUPS_SERVERROOT.
    d.mkpath(QStringLiteral("client/home"));
    qputenv("HOME", (dir + QStringLiteral("/client/home")).toLocal8Bit());
    qputenv("CUPS_SERVERROOT", (dir + QStringLiteral("/client")).toLocal8Bit());
    // Unlike HOME and CUPS_SERVERROOT these two are not saved in m_saved, so they stay unset after
    // the server goes.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // Set before lpadmin runs, because QProcess children inherit the process environment and so
    // reach this server through CUPS_SERVER.
    use_cups_server(socket.toLocal8Bit());
    // Creates the queue with cups-pdf as its device, and -E enables it and makes it accept jobs.
    // The second call makes it the default only when the first one succeeded, so m_failure ends
    // empty only if both did.
    m_failure = run(QStringLiteral("lpadmin"),
                    {QStringLiteral("-p"), queue(), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                     QStringLiteral("-P"), QString::fromLatin1(ppd), QStringLiteral("-E")});
    if (m_failure.isEmpty())
        m_failure = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue()});
}

// An unset variable is removed again, not set to an empty value, so the difference between unset
// and empty survives.
void cups_server::saved_variable::restore() const
{
    if (was_set)
        qputenv(name, value);
    else
        qunsetenv(name);
}

// Takes regular files whose names start with d, which in a CUPS spool are job documents rather
// than c control files. They are sorted by name and returned as full paths.
QStringList cups_server::spooled_files() const
{
    QStringList files;
    const QDir spool(m_dir + QStringLiteral("/spool"));
    for (const QString& name : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

// Gives empty text when the log cannot be opened, for example when the server never started.
QString cups_server::log() const
{
    QFile f(m_dir + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Terminate gives cupsd 10 s to stop, kill follows if it does not, and a last 5 s wait reaps the
// process. The variables are restored only after cupsd has stopped, and CUPS_SERVER is then unset
// even if it was set before the server.
cups_server::~cups_server()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    for (const saved_variable& v : m_saved)
        v.restore();
    use_cups_server({});
}

// Passes no server argument: the command reaches this server only through CUPS_SERVER, which the
// constructor set, so it works only while the object lives.
QString cups_server::command(const QString& program, const QStringList& args, QString* out) const
{
    return run(program, args, out);
}
