/*
 * Gives a module without a screen an empty page, filled with the palette's base colour.
 */
#include "shell/placeholder_view.h"

placeholder_view::placeholder_view(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholder_view"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QWidget* make_placeholder_view()
{
    return new placeholder_view;
}
