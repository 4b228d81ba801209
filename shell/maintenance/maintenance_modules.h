#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;
namespace ui {
class form_view;
}

// The reference-data modules: the ribbon command, the child frame's title and how to make the
// view. The caller owns the view, parents it, and calls initial_update() once it is in place.
struct maintenance_module {
    int command_id;
    QString title;
    std::function<ui::form_view*(QWidget* parent)> create;
};

const std::vector<maintenance_module>& maintenance_modules();
