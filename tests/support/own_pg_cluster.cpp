#include "support/own_pg_cluster.h"

#include "platform/ado/connection.h"
#include "platform/ado/database_error.h"
#include "platform/ado/recordset.h"

#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace {

const QString script = QStringLiteral(STOREROOM_SOURCE_DIR "/scripts/pg-cluster");

// Runs scripts/pg-cluster with the arguments; its standard output, or nothing when it failed.
std::optional<QString> run_cluster_script(const QStringList& arguments, QString* errors = nullptr)
{
    QProcess p;
    p.start(script, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The value of one "export NAME='value'" line of the script's output.
QString exported(const QString& output, const QString& name)
{
    const QRegularExpression line(QStringLiteral("^export ") + name + QStringLiteral("='([^']*)'$"),
                                  QRegularExpression::MultilineOption);
    return line.match(output).captured(1);
}

} // namespace

own_pg_cluster::own_pg_cluster() = default;

own_pg_cluster::~own_pg_cluster()
{
    if (!m_folder.isEmpty())
        run_cluster_script({QStringLiteral("stop"), m_folder});
}

QString own_pg_cluster::start()
{
    QString errors;
    const std::optional<QString> output = run_cluster_script({QStringLiteral("start")}, &errors);
    if (!output)
        return QStringLiteral("scripts/pg-cluster start failed: ") + errors;
    m_folder = exported(*output, QStringLiteral("STOREROOM_PG_DIR"));
    m_server = exported(*output, QStringLiteral("STOREROOM_TEST_PG"));
    if (m_folder.isEmpty() || m_server.isEmpty())
        return QStringLiteral("scripts/pg-cluster start said: ") + *output;
    // What a commit was told is stored must outlive the server's stop, as on any server; the
    // throw-away clusters of the other tests do without.
    try {
        ado::connection admin;
        admin.open(m_server + QStringLiteral(";Initial Catalog=postgres"));
        admin.execute(QStringLiteral("ALTER SYSTEM SET synchronous_commit = on"));
        admin.execute(QStringLiteral("SELECT pg_reload_conf()"));
    } catch (const ado::database_error& e) {
        return e.description();
    }
    return {};
}

bool own_pg_cluster::down()
{
    return !m_folder.isEmpty() && run_cluster_script({QStringLiteral("down"), m_folder});
}

bool own_pg_cluster::up()
{
    return !m_folder.isEmpty() && run_cluster_script({QStringLiteral("up"), m_folder});
}
