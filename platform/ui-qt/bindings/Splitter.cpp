#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

#include <optional>

namespace plat::uiqt::detail {

namespace {

// The splitter bar: a raised frame with the cursor of its way; the pointer's way between a press
// and a release on it is user::dragSplitter on the model (the widget itself does not move).
class SplitterBinding final : public Binding {
public:
    SplitterBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Splitter)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        w->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w->setLineWidth(1);
        w->setFocusPolicy(Qt::NoFocus);
        new EventHook(w, [this](QObject*, QEvent* e) {
            if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
                return false;
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            const QPoint at = m->globalPosition().toPoint();
            if (e->type() == QEvent::MouseButtonPress) {
                m_from = at;
                return true;
            }
            if (!m_from) return true;
            const bool vertical = styleOf(m_hwnd) & SPLS_VERTICAL;
            const int by = vertical ? at.x() - m_from->x() : at.y() - m_from->y();
            m_from.reset();
            HWND self = m_hwnd;
            if (by != 0) m_host.later([self, by] { user::dragSplitter(self, by); });
            return true;
        });
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::splitterState(m_hwnd);
        if (!s) return;
        auto* w = static_cast<QFrame*>(m_widget.data());
        const bool vertical = styleOf(m_hwnd) & SPLS_VERTICAL;
        w->setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        w->setFrameShadow(s->pressed ? QFrame::Sunken : QFrame::Raised);
    }

private:
    std::optional<QPoint> m_from;   // where the button went down, on the screen
};

}   // namespace

std::unique_ptr<Binding> makeSplitterBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<SplitterBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
