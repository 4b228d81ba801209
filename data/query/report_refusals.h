#pragma once

#include <QString>

// The refusal every report screen shares, whatever family of reports it belongs to.
inline const QString text_choose_project = QStringLiteral("请选择一个项目.");

// The check of the project every report needs: the empty text when one is chosen, else the
// message to show.
inline QString check_project_chosen(bool chosen)
{
    return chosen ? QString() : text_choose_project;
}
