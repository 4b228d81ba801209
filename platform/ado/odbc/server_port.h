#pragma once

#include <QString>

namespace ado::odbc {

// Takes ",port" off a server written "host,port", as SQL Server clients write it, and returns
// the port, or an empty text when none is given. A port that is not a port number is refused
// with a database_error.
QString take_port(QString& server);

} // namespace ado::odbc
