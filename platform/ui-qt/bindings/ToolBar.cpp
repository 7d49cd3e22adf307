/*
 * Builds a tool bar out of child widgets placed at the rectangles the model gives, without a Qt
 * layout. On each syncContent the widget at every index is reused if it is of the right kind and
 * replaced if not, then given the button's place, picture and state. A click goes through the host
 * to user::clickToolButton with the button's id, and the model's new state comes back with a later
 * sync.
 */
#include <QFrame>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QToolButton>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// The tool bar: a flat tool button per button at the model's place, a line per separator; a
// control the program put into the bar is a child widget of its own.
class ToolBarBinding final : public Binding {
public:
    ToolBarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ToolBar)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::toolBarState(m_hwnd);
        if (!s) return;
        // Surplus widgets are deleted from the end, so the remaining ones keep their index.
        // Deleting is harmless where Qt has already destroyed the widget, as the QPointer is then
        // null.
        while (m_items.size() > s->buttons.size()) {
            delete m_items.back().data();
            m_items.pop_back();
        }
        for (size_t k = 0; k < s->buttons.size(); ++k) {
            const plat::ui::ToolButton& b = s->buttons[k];
            const bool separator = b.style & BTNS_SEP;
            // Null for an index not filled yet and for a widget already destroyed; both lead to a
            // new widget below.
            QWidget* w = k < m_items.size() ? m_items[k].data() : nullptr;
            // A separator is a plain QFrame and a button a QToolButton, so the cast tells them
            // apart. If index 2 changes from button to separator, its QToolButton is deleted and a
            // line takes its place.
            const bool fits = w &&
                (separator ? qobject_cast<QToolButton*>(w) == nullptr
                           : qobject_cast<QToolButton*>(w) != nullptr);
            if (!fits) {
                delete w;
                if (separator) {
                    auto* line = new QFrame(m_widget);
                    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
                    w = line;
                } else {
                    auto* t = new QToolButton(m_widget);
                    t->setAutoRaise(true);
                    // A click on the bar leaves the keyboard focus where it was.
                    t->setFocusPolicy(Qt::NoFocus);
                    HWND self = m_hwnd;
                    const int id = b.id;
                    QObject::connect(t, &QToolButton::clicked, t, [this, self, id] {
                        m_host.later([self, id] { user::clickToolButton(self, id); });
                    });
                    w = t;
                }
                // New widgets go beneath their siblings, so that controls the program put into the
                // bar are not covered.
                w->lower();
                if (k < m_items.size())
                    m_items[k] = w;
                else
                    m_items.push_back(w);
            }
            const RECT& r = b.rect;
            if (separator) {
                // A line in the middle of a separator's room (a wide one holds a control).
                const int x = (r.left + r.right) / 2;
                // The line is 2 wide around the middle: a separator from 40 to 48 has its middle
                // at 44, and the line covers 43 to 45.
                w->setGeometry(x - 1, r.top, 2, r.bottom - r.top);
                w->setVisible(!(b.state & TBSTATE_HIDDEN) &&
                              r.right - r.left <= plat::ui::metrics::kToolSeparatorWidth);
                continue;
            }
            auto* t = static_cast<QToolButton*>(w);
            t->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
            COLORREF mask = CLR_NONE;
            const plat::gdi::Dib* picture =
                s->images ? plat::ui::imageListPicture(s->images, b.image, &mask) : nullptr;
            if (picture) {
                t->setIconSize(QSize(picture->width, picture->height));
                t->setIcon(QIcon(QPixmap::fromImage(imageOfPicture(*picture, mask))));
            } else {
                // Removes the picture of an earlier sync when the button has none now.
                t->setIcon(QIcon());
            }
            t->setEnabled(b.state & TBSTATE_ENABLED);
            // setDown changes only the look and emits no clicked, so a pressed state from the
            // model does not come back as a click.
            t->setDown(b.state & TBSTATE_PRESSED);
            // Also shows a button just created, since Qt keeps a child hidden if it is added to a
            // visible parent.
            t->setVisible(!(b.state & TBSTATE_HIDDEN));
        }
    }

private:
    // Entry k belongs to the model's button k. The bar's frame owns the widgets, and an entry
    // turns null if its widget is destroyed.
    std::vector<QPointer<QWidget>> m_items;
};

}   // namespace

std::unique_ptr<Binding> makeToolBarBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ToolBarBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
