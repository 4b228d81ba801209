#include "support/xlsx_readback.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

QJsonObject read_xlsx(const QString& path, int sheet)
{
    // Debian's interpreter is the one with python3-openpyxl, whatever else is on PATH.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral(STOREROOM_SOURCE_DIR "/tests/support/xlsx_dump.py"), path,
                     QString::number(sheet)});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "bad JSON from the reader: " << error.errorString().toStdString();
        return {};
    }
    return doc.object();
}

double width_in_characters(double file_width)
{
    // The file keeps 7-pixel digits plus 5 pixels of padding.
    const double pixels = std::round(file_width * 7.0);
    return (pixels - 5.0) / 7.0;
}
