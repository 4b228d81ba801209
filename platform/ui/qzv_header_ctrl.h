#pragma once

#include <QHeaderView>

namespace ui {

// The column header of CQzvListCtrl: the style's own height multiplied by height_factor
// (1 keeps the style's height). Headings are drawn with each column's alignment.
class CQzvCHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CQzvCHeaderCtrl(QWidget* parent = nullptr);

    int height_factor() const { return m_height_factor; }
    void set_height_factor(int factor);

    QSize sizeHint() const override;

private:
    int m_height_factor = 1;
};

} // namespace ui
