#pragma once

#include <QByteArray>
#include <QString>

// The per-user profile of the main frame, an ini file: the look's command id as the integer
// "ApplicationLook" and the window geometry beside it. A missing file or key gives the
// defaults; every write goes to the file at once.
class look_profile {
public:
    explicit look_profile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The stored look id; default_look when none is stored.
    int application_look(int default_look) const;
    void set_application_look(int id);

    QByteArray window_geometry() const;
    void set_window_geometry(const QByteArray& geometry);

private:
    QString m_path;
};
