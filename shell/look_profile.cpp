/*
 * Each call opens its own QSettings on the ini path, so the object holds only the path and always
 * reads what the last write left in the file.
 */
#include "shell/look_profile.h"

#include <QSettings>

namespace {

const QString look_key = QStringLiteral("ApplicationLook");
const QString geometry_key = QStringLiteral("MainFrame/geometry");

} // namespace

int look_profile::application_look(int default_look) const
{
    const QSettings s(m_path, QSettings::IniFormat);
    bool ok = false;
    // A value that is present but not an integer leaves ok false, so it falls back to default_look
    // just as a missing key does.
    const int id = s.value(look_key).toInt(&ok);
    return ok ? id : default_look;
}

void look_profile::set_application_look(int id)
{
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(look_key, id);
}

QByteArray look_profile::window_geometry() const
{
    const QSettings s(m_path, QSettings::IniFormat);
    return s.value(geometry_key).toByteArray();
}

void look_profile::set_window_geometry(const QByteArray& geometry)
{
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(geometry_key, geometry);
}
