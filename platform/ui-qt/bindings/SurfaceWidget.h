// A window that shows the bitmap its owner painted (owner-drawn controls, top-level windows, the
// tree its parent draws).
#pragma once

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

// A window that shows the bitmap its owner painted; clicks go back as mouse messages (or as a
// button click for an owner-drawn button).
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Host& host, HWND h, bool isButton, QWidget* parent)
        : QWidget(parent), m_host(host), m_hwnd(h), m_button(isButton)
    {}
    QSize sizeHint() const override { return size(); }
    // Moves of the pointer go back too (WM_MOUSEMOVE), and leaving the window as a move to a point
    // outside it, which is what a window that holds the capture is told.
    void trackMoves() { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QImage img = m_host.surfaceImage(m_hwnd);
        if (img.isNull())
            p.fillRect(rect(), palette().window());
        else
            p.drawImage(0, 0, img);
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e, true); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, false); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!hasMouseTracking()) return;
        const QPoint at = e->position().toPoint();
        move((e->buttons() & Qt::LeftButton) ? 0x0001 : 0, at.x(), at.y());
    }
    void leaveEvent(QEvent*) override
    {
        if (hasMouseTracking()) move(0, -1, -1);
    }

private:
    void move(WPARAM keys, int x, int y)
    {
        HWND h = m_hwnd;
        const LPARAM lp = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
        m_host.later([h, keys, lp] { PostMessageW(h, WM_MOUSEMOVE, keys, lp); });
    }
    void mouse(QMouseEvent* e, bool down)
    {
        HWND h = m_hwnd;
        if (m_button) {
            if (!down && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
                m_host.later([h] { user::click(h); });
            return;
        }
        UINT msg = 0;
        WPARAM keys = 0;
        if (e->button() == Qt::LeftButton) {
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            keys = down ? 0x0001 : 0;
        } else if (e->button() == Qt::RightButton) {
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            keys = down ? 0x0002 : 0;
        }
        if (!msg) return;
        QPoint at = e->position().toPoint();
        LPARAM lp = MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y()));
        m_host.later([h, msg, keys, lp] { PostMessageW(h, msg, keys, lp); });
    }

    Host& m_host;
    HWND m_hwnd;
    bool m_button;
};

}   // namespace plat::uiqt::detail
