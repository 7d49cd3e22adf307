// The up-down arrows.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QObject>
#include <QSizePolicy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Builds two tool buttons that share the control's box, side by side for UDS_HORZ and stacked
// otherwise, and turns a click into a call of user::spin with the arrow's delta through
// host.later. Nothing flows back from the model here.
class UpDownBinding final : public Binding {
public:
    UpDownBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::UpDown)
    {
        auto* box = new QWidget(parent);
        const bool horizontal = styleOf(h) & UDS_HORZ;
        QBoxLayout* lay = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        struct Arrow {
            Qt::ArrowType type;
            int delta;
        };
        // Up counts +1 and down -1, but left counts -1 and right +1: the first button is the
        // increasing one only when upright.
        const Arrow arrows[2] = {{horizontal ? Qt::LeftArrow : Qt::UpArrow, horizontal ? -1 : 1},
                                 {horizontal ? Qt::RightArrow : Qt::DownArrow, horizontal ? 1 : -1}};
        for (const auto& a : arrows) {
            auto* b = new QToolButton(box);
            b->setArrowType(a.type);
            // Ignored size hints let the buttons shrink below their natural size; the equal
            // stretch of 1 then halves the box.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            int delta = a.delta;
            QObject::connect(b, &QToolButton::clicked, b,
                             [&host, h, delta] { host.later([h, delta] { user::spin(h, delta); }); });
            lay->addWidget(b, 1);
        }
        m_widget = box;
    }
};

}   // namespace

std::unique_ptr<Binding> makeUpDownBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<UpDownBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
