#include "support/xlsx_readback.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The reader's JSON for the arguments; a null document (and the calling test failed) when it
// cannot read them.
QJsonDocument run_reader(const QStringList& arguments)
{
    // Debian's interpreter is the one with python3-openpyxl, whatever else is on PATH.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    p.start(python, QStringList{QStringLiteral(STOREROOM_SOURCE_DIR "/tests/support/xlsx_dump.py")} + arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "reading " << arguments.join(u' ').toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "bad JSON from the reader: " << error.errorString().toStdString();
        return {};
    }
    return doc;
}

} // namespace

QJsonObject read_xlsx(const QString& path, int sheet)
{
    return run_reader({path, QString::number(sheet)}).object();
}

std::vector<QJsonObject> read_xlsx_files(const QStringList& paths)
{
    const QJsonArray books = run_reader(QStringList{QStringLiteral("--each")} + paths).array();
    std::vector<QJsonObject> out;
    for (qsizetype i = 0; i < paths.size(); ++i)
        out.push_back(books.at(i).toObject());
    return out;
}

double width_in_characters(double file_width)
{
    // The file keeps 7-pixel digits plus 5 pixels of padding.
    const double pixels = std::round(file_width * 7.0);
    return (pixels - 5.0) / 7.0;
}
