#pragma once

#include <QString>

class report_view;

// The project chosen in combo 1002 of a report screen. With none chosen, "请选择一个项目." is
// shown and false returned.
bool chosen_project(report_view& view, QString& project);
