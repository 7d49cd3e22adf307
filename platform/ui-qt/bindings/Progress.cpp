// The progress bar.
#include <QProgressBar>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

class ProgressBinding final : public Binding {
public:
    ProgressBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Progress)
    {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        m_widget = p;
    }
    void syncContent() override
    {
        auto* p = static_cast<QProgressBar*>(m_widget.data());
        if (const auto* s = plat::ui::rangeState(m_hwnd)) {
            // The model's ends may come in either order: low 100 and high 0 give the range 0 to
            // 100. Qt would otherwise reduce a reversed range to a single value.
            p->setRange(std::min(s->low, s->high), std::max(s->low, s->high));
            // Must follow setRange, since QProgressBar ignores a value outside its current range.
            p->setValue(s->pos);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeProgressBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ProgressBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
