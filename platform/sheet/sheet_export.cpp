#include "platform/sheet/sheet_export.h"

#include "platform/sheet/file_opener.h"
#include "platform/sheet/worksheet.h"
#include "platform/sheet/xlsx_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace sheet {

namespace {

constexpr int max_name_length = 80;

QString safe_file_name(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar ch : name) {
        const bool bad = ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control;
        safe.append(bad ? QChar(u'_') : ch);
    }
    const auto is_trimmed = [](QChar ch) { return ch.isSpace() || ch == u'.'; };
    while (!safe.isEmpty() && is_trimmed(safe.front()))
        safe.remove(0, 1);
    while (!safe.isEmpty() && is_trimmed(safe.back()))
        safe.chop(1);
    if (safe.size() > max_name_length) {
        safe.truncate(max_name_length);
        if (safe.back().isHighSurrogate())
            safe.chop(1);
    }
    return safe.isEmpty() ? QStringLiteral("导出") : safe;
}

QString write_failed(const QString& where, const QString& why)
{
    return QStringLiteral("导出失败: 无法写入\"%1\"。\n%2")
        .arg(QDir::toNativeSeparators(where), why);
}

// Moves the finished file to the first free name; never replaces a file.
bool move_to_free_name(const QString& from, const QString& folder, const QString& base,
                       QString& saved_as)
{
    for (int n = 1; n <= 9999; ++n) {
        const QString candidate =
            QDir(folder).filePath(n == 1 ? base + QStringLiteral(".xlsx")
                                         : QStringLiteral("%1 (%2).xlsx").arg(base).arg(n));
        if (QFileInfo::exists(candidate))
            continue;
        if (QFile::rename(from, candidate)) {
            saved_as = candidate;
            return true;
        }
        if (!QFileInfo::exists(candidate))
            return false; // not taken, yet the rename failed: the folder refuses it
    }
    return false;
}

} // namespace

QString documents_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

sheet_file::sheet_file(const QString& name, const QString& folder)
    : m_folder(folder), m_base(safe_file_name(name))
{
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("导出失败: 无法创建文件夹\"%1\"。").arg(QDir::toNativeSeparators(folder));
        return;
    }
    // The temporary file is removed when it goes out of scope unless it was renamed away.
    m_partial = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(QStringLiteral(".%1-XXXXXX.part").arg(m_base)));
    if (!m_partial->open()) {
        m_error = write_failed(folder, m_partial->errorString());
        return;
    }
    m_partial->close();
    m_stream = std::make_unique<xlsx_stream>(m_partial->fileName());
}

sheet_file::~sheet_file()
{
    m_stream.reset();
}

bool sheet_file::write_rows(worksheet& sheet, int last_row)
{
    if (!m_error.isEmpty())
        return false;
    if (const QString failure = m_stream->write_rows(sheet, last_row); !failure.isEmpty()) {
        m_error = sheet.fault().isEmpty() ? write_failed(m_folder, failure)
                                          : QStringLiteral("导出失败: ") + sheet.fault();
        return false;
    }
    sheet.drop_rows_before(last_row + 1);
    return true;
}

export_result sheet_file::finish(const worksheet& sheet)
{
    if (!sheet.fault().isEmpty())
        return {{}, QStringLiteral("导出失败: ") + sheet.fault()};
    if (!m_error.isEmpty())
        return {{}, m_error};
    if (const QString failure = m_stream->finish(sheet); !failure.isEmpty())
        return {{}, write_failed(m_folder, failure)};
    m_stream.reset();

    export_result result;
    if (!move_to_free_name(m_partial->fileName(), m_folder, m_base, result.file))
        return {{}, write_failed(m_folder, QStringLiteral("没有可用的文件名"))};
    if (!open_file(result.file))
        result.error = QStringLiteral("文件已保存为\"%1\", 但无法用默认程序打开它。")
                           .arg(QDir::toNativeSeparators(result.file));
    return result;
}

export_result export_sheet(const worksheet& sheet, const QString& name, const QString& folder)
{
    if (!sheet.fault().isEmpty())
        return {{}, QStringLiteral("导出失败: ") + sheet.fault()};
    sheet_file file(name, folder);
    return file.finish(sheet);
}

} // namespace sheet
