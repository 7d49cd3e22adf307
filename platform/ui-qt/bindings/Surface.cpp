// Owner-drawn windows show the bitmap their owner painted; a window of no kind of its own is a
// plain frame.
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"
#include "platform/ui-qt/bindings/SurfaceWidget.h"

namespace plat::uiqt::detail {

namespace {

// Has no content of its own to sync; it only supplies the frame widget.
class PlainBinding final : public Binding {
public:
    PlainBinding(Host& host, HWND h, ControlKind kind, QWidget* parent) : Binding(host, h, kind)
    {
        auto* f = new QFrame(parent);
        if (kind == ControlKind::Animation) f->setFrameStyle(QFrame::NoFrame);
        m_widget = f;
    }
};

// Joins a SurfaceWidget, which draws the owner's bitmap and returns mouse input, with real scroll
// bars for the window's own. The bars are created on first need and then kept, hidden while the
// model does not show them.
class SurfaceBinding final : public Binding {
public:
    SurfaceBinding(Host& host, HWND h, ControlKind kind, bool isButton, QWidget* parent)
        : Binding(host, h, kind)
    {
        m_widget = new SurfaceWidget(host, h, isButton, parent);
    }
    bool showsSurface() const override { return true; }
    void syncContent() override
    {
        // Schedules a repaint, in which the SurfaceWidget asks the host for the current bitmap.
        m_widget->update();
        syncBar(SB_HORZ);
        syncBar(SB_VERT);
    }

private:
    // The window's own scroll bars at its right and bottom edges, over its children.
    void syncBar(int bar)
    {
        const plat::ui::ScrollBarState* s = plat::ui::scrollBarState(m_hwnd, bar);
        QPointer<QScrollBar>& q = m_bars[bar];
        if (!s || !s->shown()) {
            if (q) q->hide();
            return;
        }
        if (!q) {
            q = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, m_widget);
            HWND self = m_hwnd;
            // However the user moves the bar, by thumb, arrow or wheel, the model is told the
            // resulting position as SB_THUMBPOSITION.
            QObject::connect(q.data(), &QScrollBar::valueChanged, q.data(), [this, self, bar](int v) {
                m_host.later([self, bar, v] { user::scrollWindow(self, bar, SB_THUMBPOSITION, v); });
            });
        }
        // Setting range and value would otherwise emit valueChanged and scroll the window in
        // answer to its own state.
        const QSignalBlocker quiet(q.data());
        // The model's max includes the page, while Qt's maximum is the last position the thumb can
        // reach. Min 0, max 99 and page 10 give 0 to 90; page 0 gives 0 to 99. A page longer than
        // the range leaves min as the only position.
        q->setRange(s->min, std::max(s->min, s->max - std::max(0, static_cast<int>(s->page) - 1)));
        q->setPageStep(static_cast<int>(s->page));
        q->setValue(s->pos);
        // A vertical bar takes the style's preferred width, or 16 if there is none; a horizontal
        // one is 16 high.
        const int thick = q->sizeHint().width() > 0 && bar == SB_VERT ? q->sizeHint().width() : 16;
        const int w = m_widget->width(), h = m_widget->height();
        // Each bar gives up 16 pixels of its length if the other one is visible at that moment.
        if (bar == SB_VERT)
            q->setGeometry(w - thick, 0, thick,
                           h - (m_bars[SB_HORZ] && m_bars[SB_HORZ]->isVisible() ? 16 : 0));
        else
            q->setGeometry(0, h - 16, w - (m_bars[SB_VERT] && m_bars[SB_VERT]->isVisible() ? 16 : 0), 16);
        q->show();
        // Children created since the last sync would otherwise lie above the bar.
        q->raise();
    }
    // Indexed by SB_HORZ (0) and SB_VERT (1). The bars are children of the surface widget, which
    // deletes them.
    QPointer<QScrollBar> m_bars[2];
};

}   // namespace

std::unique_ptr<Binding> makePlainBinding(Host& host, HWND h, ControlKind kind, QWidget* parent)
{
    return std::make_unique<PlainBinding>(host, h, kind, parent);
}

std::unique_ptr<Binding> makeSurfaceBinding(Host& host, HWND h, ControlKind kind, bool isButton,
                                            QWidget* parent)
{
    return std::make_unique<SurfaceBinding>(host, h, kind, isButton, parent);
}

}   // namespace plat::uiqt::detail
