#pragma once

#include <QIcon>

// The program's icon (frame, About box): drawn, so no image file is needed.
QIcon app_icon();
