// The mapping of each control kind to a widget. Every sync runs with the widget's signals blocked,
// so that any signal a binding hears comes from the person; what the person did is then done again
// on the model through plat::ui::user, and the widget shows the model's answer at the next sync.
#include <QFocusEvent>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// A person who clicks or tabs into a control gives it the focus in the model too (and the program
// its focus notifications); focus the presentation set itself comes with another reason.
void forwardFocus(Host& host, HWND h, QWidget* w)
{
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::FocusIn) return false;
        Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
            why == Qt::ShortcutFocusReason)
            host.later([h] {
                if (GetFocus() != h && IsWindowEnabled(h) && IsWindowVisible(h)) SetFocus(h);
            });
        return false;
    });
}

std::unique_ptr<Binding> makeControl(Host& host, HWND hwnd, QWidget* parent)
{
    const ControlKind kind = plat::ui::kindOf(hwnd);
    if (!parent) return makeTopLevelBinding(host, hwnd, kind);
    const DWORD style = styleOf(hwnd);
    switch (kind) {
    case ControlKind::Static:
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW) return makeSurfaceBinding(host, hwnd, kind, false, parent);
        return makeStaticBinding(host, hwnd, parent);
    case ControlKind::Picture: return makePictureBinding(host, hwnd, parent);
    case ControlKind::Edit: return makeEditBinding(host, hwnd, parent);
    case ControlKind::PushButton:
        if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return makeSurfaceBinding(host, hwnd, kind, true, parent);
        return makePushButtonBinding(host, hwnd, parent);
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return makeCheckBinding(host, hwnd, kind, parent);
    case ControlKind::GroupBox: return makeGroupBinding(host, hwnd, parent);
    case ControlKind::ComboBox: return makeComboBinding(host, hwnd, parent);
    case ControlKind::ListBox: return makeListBoxBinding(host, hwnd, parent);
    case ControlKind::ListView: return makeListViewBinding(host, hwnd, parent);
    case ControlKind::TreeView: return makeTreeViewBinding(host, hwnd, parent);
    case ControlKind::IpAddress: return makeIpAddressBinding(host, hwnd, parent);
    case ControlKind::Progress: return makeProgressBinding(host, hwnd, parent);
    case ControlKind::Slider: return makeSliderBinding(host, hwnd, parent);
    case ControlKind::UpDown: return makeUpDownBinding(host, hwnd, parent);
    case ControlKind::Tab: return makeTabBinding(host, hwnd, parent);
    case ControlKind::DatePicker: return makeDateBinding(host, hwnd, parent);
    case ControlKind::Custom: return makeSurfaceBinding(host, hwnd, kind, false, parent);
    case ControlKind::StatusBar: return makeStatusBarBinding(host, hwnd, parent);
    case ControlKind::MonthCalendar: return makeMonthCalendarBinding(host, hwnd, parent);
    case ControlKind::ToolBar: return makeToolBarBinding(host, hwnd, parent);
    case ControlKind::Splitter: return makeSplitterBinding(host, hwnd, parent);
    case ControlKind::Animation:
    case ControlKind::Dialog:
    case ControlKind::Unknown: break;
    }
    return makePlainBinding(host, hwnd, kind, parent);
}

}   // namespace

std::unique_ptr<Binding> makeBinding(Host& host, HWND hwnd, QWidget* parent)
{
    auto b = makeControl(host, hwnd, parent);
    if (parent && b->widget() && b->widget()->focusPolicy() != Qt::NoFocus)
        forwardFocus(host, hwnd, b->widget());
    return b;
}

}   // namespace plat::uiqt::detail
