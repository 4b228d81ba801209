#include "platform/sheet/sheet_export.h"

#include "platform/sheet/file_opener.h"
#include "platform/sheet/worksheet.h"
#include "platform/sheet/xlsx_check.h"
#include "platform/sheet/xlsx_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// ".<name>-XXXXXX.part": the name an export writes under until the workbook is complete.
const QRegularExpression& part_file_name()
{
    static const QRegularExpression re(QStringLiteral("^\\..+-[A-Za-z0-9]{6}\\.part$"));
    return re;
}

// Removes the part files that exports killed while saving left in the folder: those no
// running export holds locked.
void remove_stale_part_files(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!part_file_name().match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

// The file an export writes before it is renamed: created with the user's file mode (as any
// new file, through the umask) and locked for as long as the export runs, so that a later
// export can tell the part file of a killed one from one still being written. Removed unless
// kept.
class part_file {
public:
    part_file() = default;
    ~part_file()
    {
        if (m_fd < 0)
            return;
        if (!m_kept)
            QFile::remove(m_path);
        ::close(m_fd); // drops the lock
    }
    part_file(const part_file&) = delete;
    part_file& operator=(const part_file&) = delete;

    // Empty on success, otherwise why it could not be made.
    QString create(const QString& folder, const QString& base)
    {
        static constexpr char16_t letters[] =
            u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString tag;
            for (int i = 0; i < 6; ++i)
                tag += QChar(letters[QRandomGenerator::global()->bounded(62)]);
            m_path = QDir(folder).filePath(QStringLiteral(".%1-%2.part").arg(base, tag));
            const QByteArray name = QFile::encodeName(m_path);
            m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                ::flock(m_fd, LOCK_EX | LOCK_NB);
                return {};
            }
            if (errno != EEXIST)
                return file_error_reason(errno);
        }
        return QStringLiteral("没有可用的文件名");
    }
    const QString& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_kept = false;
};

QString documents_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

sheet_file::sheet_file(const QString& name, const QString& folder)
    : m_folder(folder), m_base(safe_file_name(name))
{
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("导出失败：无法创建文件夹“%1”。").arg(QDir::toNativeSeparators(folder));
        return;
    }
    // The temporary file is removed when it goes out of scope unless it was renamed away.
    remove_stale_part_files(folder);
    m_partial = std::make_unique<part_file>();
    if (const QString failure = m_partial->create(folder, m_base); !failure.isEmpty()) {
        m_error = write_failed(folder, failure);
        return;
    }
    // The library's temporary data lies beside the part file, so the folder's lack of room is
    // met (and reported) while the rows are written.
    m_stream = std::make_unique<xlsx_stream>(m_partial->path(), folder);
}

sheet_file::~sheet_file()
{
    m_stream.reset();
}

int sheet_file::add_sheet()
{
    if (!m_error.isEmpty())
        return -1;
    const int index = m_stream->add_sheet();
    if (index < 0)
        m_error = write_failed(m_folder, m_stream->failure());
    return index;
}

bool sheet_file::write_rows(worksheet& sheet, int last_row, int index)
{
    if (!m_error.isEmpty())
        return false;
    if (const QString failure = m_stream->write_rows(sheet, last_row, index); !failure.isEmpty()) {
        m_error = sheet.fault().isEmpty() ? write_failed(m_folder, failure)
                                          : QStringLiteral("导出失败：") + sheet.fault();
        return false;
    }
    sheet.drop_rows_before(last_row + 1);
    return true;
}

export_result sheet_file::finish(const worksheet& sheet, const std::function<bool()>& go_on)
{
    return finish(std::vector<const worksheet*>{&sheet}, go_on);
}

QString sheet_file::close_and_check(const std::vector<const worksheet*>& sheets,
                                    const std::atomic<bool>& given_up)
{
    if (const QString failure = m_stream->finish(sheets); !failure.isEmpty())
        return write_failed(m_folder, failure);
    m_stream.reset();
    if (given_up)
        return {};
    // Read back before it takes its name: what the library could not write shows here.
    if (const QString failure = check_xlsx(m_partial->path()); !failure.isEmpty())
        return write_failed(m_folder, failure);
    return {};
}

export_result sheet_file::finish(const std::vector<const worksheet*>& sheets,
                                 const std::function<bool()>& go_on)
{
    for (const worksheet* sheet : sheets)
        if (!sheet->fault().isEmpty())
            return {{}, QStringLiteral("导出失败：") + sheet->fault()};
    if (!m_error.isEmpty())
        return {{}, m_error};
    QString failure;
    std::atomic<bool> stopped = false;
    if (!go_on) {
        failure = close_and_check(sheets, stopped);
    } else {
        // The sheets and this file belong to the closing thread until it ends.
        const std::unique_ptr<QThread> closing(
            QThread::create([&] { failure = close_and_check(sheets, stopped); }));
        closing->start();
        constexpr int asked_every_ms = 30;
        stopped = !go_on();
        while (!closing->wait(QDeadlineTimer(asked_every_ms))) {
            if (stopped)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            else
                stopped = !go_on();
        }
        if (stopped)
            return {{}, {}, true}; // the closed file goes with this
    }
    if (!failure.isEmpty())
        return {{}, failure};

    export_result result;
    if (!move_to_free_name(m_partial->path(), m_folder, m_base, result.file))
        return {{}, write_failed(m_folder, QStringLiteral("没有可用的文件名"))};
    m_partial->keep();
    if (!open_file(result.file))
        result.error = QStringLiteral("文件已保存为“%1”，但无法用默认程序打开它。")
                           .arg(QDir::toNativeSeparators(result.file));
    return result;
}

export_result export_sheet(const worksheet& sheet, const QString& name, const QString& folder)
{
    if (!sheet.fault().isEmpty())
        return {{}, QStringLiteral("导出失败：") + sheet.fault()};
    sheet_file file(name, folder);
    return file.finish(sheet);
}

} // namespace sheet
