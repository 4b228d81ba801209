#pragma once

#include <sqlite3.h>

namespace ado::sqlite {

// DateDiff(interval, a, b) and getdate(), as SQL Server defines them, for the file database.
// DateDiff counts boundaries crossed: 'd'/'dd'/'day' whole calendar days, 'yyyy'/'yy' years,
// 'm'/'mm' months, 'hh' hours, 'mi'/'n' minutes, 'ss'/'s' seconds. getdate() is the local time
// as "YYYY-MM-DD HH:MM:SS".
int register_functions(sqlite3* db);

} // namespace ado::sqlite
