#pragma once

#include <QString>

#include <functional>

#include <sys/types.h>

// Runs check in a child process as the unprivileged account nobody, member of extra_group when
// it is not -1 (root would write anywhere), and returns what check returned; -1 when the tests
// do not run as root, so no other account can be taken.
int as_other_user(const std::function<int()>& check, gid_t extra_group = gid_t(-1));

// Lets every account pass through the folders of path up to the file system's root (a
// temporary directory is made for its owner only).
void open_the_way_to(const QString& path);

// A tmpfs mounted on a folder for the life of the object, with mount options such as
// "size=64k" or "ro". mounted() is false when this process may not mount.
class scoped_tmpfs {
public:
    scoped_tmpfs(const QString& folder, const QString& options);
    ~scoped_tmpfs();
    scoped_tmpfs(const scoped_tmpfs&) = delete;
    scoped_tmpfs& operator=(const scoped_tmpfs&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// Writes a file until the disk is full.
void fill_the_disk(const QString& file);
