#pragma once

#include <QString>
#include <QDir>
#include <QTemporaryDir>

// A fresh temporary directory per test, removed afterwards.
class temp_dir {
public:
    temp_dir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
