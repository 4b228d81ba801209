/*
 * The About box is built from its dialog template, with the application icon drawn into the
 * template's icon label.
 */
#include "shell/about_dlg.h"

#include "shell/app_icon.h"

#include "resources/dialogs/shell_dialogs.h"

#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent) : ui::template_dialog(res::about_dlg_template(), parent)
{
    if (auto* icon = control<QLabel>(128)) {
        // Taking the smaller side keeps the square icon inside the label.
        const int side = std::min(icon->width(), icon->height());
        icon->setPixmap(app_icon().pixmap(side, side));
    }
}
