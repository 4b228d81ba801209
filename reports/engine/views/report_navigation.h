#pragma once

#include <QObject>

class QWidget;
class qzv_page_preview;

// The page buttons of a report screen over its preview: 首页 1018, 上页 1041, 下页 1040,
// 尾页 1042, 定位 1044, the page edit 1045 and the count label 1043, found on `form` by id
// (those missing are skipped). Every button ends in update(), which clamps the current page to
// the preview source's pages, enables the buttons and writes the label and the edit.
class report_navigation : public QObject {
    Q_OBJECT
public:
    report_navigation(QWidget* form, qzv_page_preview* preview, QObject* parent = nullptr);

    void update();
    void first();
    void previous();
    void next();
    void last();
    void go_to();

private:
    int page_count() const;
    void show_page(int page);

    QWidget* m_form;
    qzv_page_preview* m_preview;
};
