#include "platform/ui/read_only_look.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace ui {
namespace {

class read_only_look : public QObject {
public:
    explicit read_only_look(QLineEdit& edit) : QObject(&edit), m_edit(edit) { apply(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_edit) {
            switch (event->type()) {
            case QEvent::ReadOnlyChange:
            case QEvent::PaletteChange:
            case QEvent::ParentChange:
                apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void apply()
    {
        if (m_busy)
            return; // the palette set below sends a palette change of its own
        m_busy = true;
        const QWidget* parent = m_edit.parentWidget();
        const QPalette inherited = parent ? parent->palette() : QApplication::palette(&m_edit);
        QPalette own; // only the roles set here; the others keep following the parent
        if (m_edit.isReadOnly()) {
            for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                own.setColor(g, QPalette::Base, inherited.color(g, QPalette::Window));
                own.setColor(g, QPalette::Text, inherited.color(g, QPalette::WindowText));
            }
        }
        m_edit.setPalette(own);
        m_busy = false;
    }

    QLineEdit& m_edit;
    bool m_busy = false;
};

} // namespace

void follow_read_only_look(QLineEdit& edit)
{
    edit.installEventFilter(new read_only_look(edit));
    // A text set into a read-only edit shows its start, as the platform shows it: a number too
    // long for the field keeps its prefix in view.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] {
        if (edit.isReadOnly())
            edit.setCursorPosition(0);
    });
}

} // namespace ui
