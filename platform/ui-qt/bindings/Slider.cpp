// The slider.
#include <QObject>
#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

class SliderBinding final : public Binding {
public:
    SliderBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Slider)
    {
        auto* s = new QSlider((styleOf(h) & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setTickPosition(QSlider::TicksBelow);
        // Fires for any change of value, by mouse, by key or from code; syncContent therefore has
        // to block signals while it writes.
        QObject::connect(s, &QSlider::valueChanged, s,
                         [&host, h](int v) { host.later([h, v] { user::moveSlider(h, v); }); });
        forwardDialogKeys(host, h, s);
        m_widget = s;
    }
    void syncContent() override
    {
        auto* q = static_cast<QSlider*>(m_widget.data());
        const auto* s = plat::ui::rangeState(m_hwnd);
        if (!s) return;
        // Covers setRange as well, which can change the value by clamping it to the new ends.
        QSignalBlocker block(q);
        // The range comes before the value, or a position valid only in the new range would be
        // clamped to the old one. Reversed ends are put in order.
        q->setRange(std::min(s->low, s->high), std::max(s->low, s->high));
        q->setValue(s->pos);
        // A step of 0 would leave the keys without effect, so each step is at least 1.
        q->setPageStep(std::max(1, s->step));
        q->setSingleStep(std::max(1, s->line));
        q->setTickInterval(std::max(1, s->ticFrequency));
    }
};

}   // namespace

std::unique_ptr<Binding> makeSliderBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<SliderBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
