/*
 * Wires a report screen's page buttons to its preview and keeps them in step with it. Each button
 * handler moves the preview's current page and then calls update(). update() asks
 * report::update_page_navigation for the clamped page, the enabled buttons and the texts, then
 * writes them to the controls found on the form by id. Controls missing from the form are skipped
 * both when wiring and when updating.
 */
#include "reports/engine/views/report_navigation.h"

#include "platform/ui/caption_fit.h"
#include "platform/ui/dialog_builder.h"
#include "reports/engine/page_navigation.h"
#include "reports/engine/views/qzv_page_preview.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int first_button = 1018;
constexpr int next_button = 1040;
constexpr int previous_button = 1041;
constexpr int last_button = 1042;
constexpr int count_label = 1043;
constexpr int goto_button = 1044;
constexpr int page_edit = 1045;

void enable(QWidget* form, int id, bool on)
{
    if (auto* w = ui::find_control<QWidget>(form, id))
        w->setEnabled(on);
}

} // namespace

report_navigation::report_navigation(QWidget* form, qzv_page_preview* preview, QObject* parent)
    : QObject(parent), m_form(form), m_preview(preview)
{
    // Connects only the buttons found on the form; a missing button is left unconnected.
    const auto wire = [&](int id, void (report_navigation::*handler)()) {
        if (auto* b = ui::find_control<QAbstractButton>(m_form, id))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    wire(first_button, &report_navigation::first);
    wire(previous_button, &report_navigation::previous);
    wire(next_button, &report_navigation::next);
    wire(last_button, &report_navigation::last);
    wire(goto_button, &report_navigation::go_to);
}

int report_navigation::page_count() const
{
    return m_preview->source() ? m_preview->source()->page_count() : 0;
}

void report_navigation::update()
{
    const report::page_navigation_state s =
        report::update_page_navigation(page_count(), m_preview->current_page());
    // Only when the state asks for a repaint does its current page replace the preview's, so a
    // page left outside the source's pages is pulled back in.
    if (s.repaint) {
        m_preview->set_current_page(s.current);
        m_preview->repaint_page();
    }
    enable(m_form, first_button, s.first);
    enable(m_form, previous_button, s.previous);
    enable(m_form, next_button, s.next);
    enable(m_form, last_button, s.last);
    enable(m_form, goto_button, s.go_to);
    // The page edit is enabled exactly when the 定位 button is, by the same flag.
    enable(m_form, page_edit, s.go_to);
    if (auto* label = ui::find_control<QLabel>(m_form, count_label)) {
        label->setText(s.count_label);
        ui::refit_caption(*label);
    }
    if (auto* edit = ui::find_control<QLineEdit>(m_form, page_edit))
        edit->setText(s.page_edit);
}

void report_navigation::show_page(int page)
{
    m_preview->set_current_page(page);
    m_preview->repaint_page();
    update();
}

void report_navigation::first() { show_page(1); }

// Clamped below at 1, so on page 1 the preview stays on page 1.
void report_navigation::previous() { show_page(std::max(1, m_preview->current_page() - 1)); }

void report_navigation::next()
{
    // Clamped above at the page count: on page 5 of 5 it stays at 5, and with no source the count
    // is 0 and the page asked for is 0.
    show_page(std::min(m_preview->current_page() + 1, page_count()));
}

void report_navigation::last() { show_page(page_count()); }

void report_navigation::go_to()
{
    const auto* edit = ui::find_control<QLineEdit>(m_form, page_edit);
    const int current = m_preview->current_page();
    // The edit text is read by report::goto_page against the page count and the current page; a
    // missing edit passes an empty text. The preview repaints only when the page changes, but
    // update() always runs to rewrite the buttons, label and edit.
    const int page = report::goto_page(page_count(), current, edit ? edit->text() : QString());
    if (page != current) {
        m_preview->set_current_page(page);
        m_preview->repaint_page();
    }
    update();
}
