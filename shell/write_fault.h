#pragma once

#include <QString>

// Why start-up could not use a folder or a file of the program directory, and the message that
// says so in the program's words.

enum class write_fault {
    none,
    // This user may not write there (its mode or owner, or a read-only file system).
    not_writable,
    // The file system has no room left.
    disk_full,
    // A file the program was installed with is not there.
    missing,
    // It is there, but this user may not read it.
    not_readable,
    // The file is there but its content is not what the program reads.
    damaged,
    // The file is there and holds nothing (0 bytes): no book, and left so.
    empty,
    // A folder, or anything else that is not a file, stands where the file should.
    not_a_file,
    // Anything else; detail tells the system's words.
    other,
};

struct write_failure {
    // The folder or file that could not be written (or read).
    QString path;
    bool is_folder = false;
    write_fault fault = write_fault::none;
    QString detail;

    bool failed() const { return fault != write_fault::none; }
    friend bool operator==(const write_failure&, const write_failure&) = default;
};

// Classifies a write in dir that failed with the system error number error (0 when not known)
// and the system's text detail: not_writable when this user may not write in dir, disk_full
// when the error or its text says the disk is full or the file system has almost no room left,
// else other.
write_fault fault_of_failed_write(const QString& dir, int error, const QString& detail);

// The folder, or its nearest existing parent, that a write failed in.
QString nearest_existing_folder(const QString& path);

// Whether this user may write in the folder or the file (false for one that is not there).
bool writable_by_this_user(const QString& path);

// The folder or file and why, in two lines ("文件:<path>", "原因:<why>").
QString failure_lines(const write_failure& failure);

// The message of start-up: the headline, then the folder or file and why, then that the
// program closes.
QString write_failure_text(const QString& headline, const write_failure& failure);
