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
    return QStringLiteral("导出失败：无法写入“%1”。\n%2")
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

export_result export_sheet(const worksheet& sheet, const QString& name, const QString& folder)
{
    if (!sheet.fault().isEmpty())
        return {{}, QStringLiteral("导出失败：") + sheet.fault()};
    if (!QDir().mkpath(folder))
        return {{},
                QStringLiteral("导出失败：无法创建文件夹“%1”。")
                    .arg(QDir::toNativeSeparators(folder))};

    const QString base = safe_file_name(name);
    // The temporary file is removed when it goes out of scope unless it was renamed away.
    QTemporaryFile partial(QDir(folder).filePath(QStringLiteral(".%1-XXXXXX.part").arg(base)));
    if (!partial.open())
        return {{}, write_failed(folder, partial.errorString())};
    partial.close();

    if (const QString failure = save_xlsx(sheet, partial.fileName()); !failure.isEmpty())
        return {{}, write_failed(folder, failure)};

    export_result result;
    if (!move_to_free_name(partial.fileName(), folder, base, result.file))
        return {{}, write_failed(folder, QStringLiteral("没有可用的文件名"))};
    if (!open_file(result.file))
        result.error = QStringLiteral("文件已保存为“%1”，但无法用默认程序打开它。")
                           .arg(QDir::toNativeSeparators(result.file));
    return result;
}

} // namespace sheet
