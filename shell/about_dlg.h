#pragma once

#include "platform/ui/template_dialog.h"

// The About box: the program's icon, name and version, and 确定.
class CAboutDlg : public ui::template_dialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
