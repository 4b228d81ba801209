#pragma once

#include <QWidget>

// The view of a module whose screen is not available yet: an empty page.
class placeholder_view : public QWidget {
    Q_OBJECT
public:
    explicit placeholder_view(QWidget* parent = nullptr);
};

QWidget* make_placeholder_view();
