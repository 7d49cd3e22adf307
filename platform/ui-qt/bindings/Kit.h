// What the bindings of every control kind share: the style and text of a window, event filters as
// functions, the person's keys as the model takes them, pictures and colours, and the binding of
// each kind (one file per kind). Not part of the public face.
#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include "platform/ui-qt/Bindings.h"

#include "platform/base/Thread.h"
#include "platform/gdi/Image.h"
#include "platform/ui/Afx.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat::uiqt::detail {

using plat::ui::ControlKind;
namespace user = plat::ui::user;

inline DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
inline QString textOf(HWND h) { return toQt(plat::win::windowText(h)); }
QColor colourOf(COLORREF c);
// A picture of an image list, its mask colour transparent.
QImage imageOfPicture(const plat::gdi::Dib& dib, COLORREF mask);
QStringList textsOf(const std::vector<plat::ui::ListEntry>& items);

// An event filter as a function.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QObject*, QEvent*)> fn)
        : QObject(watched), m_fn(std::move(fn))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override { return m_fn(watched, e); }

private:
    std::function<bool(QObject*, QEvent*)> m_fn;
};

struct KeyStroke {
    UINT vk = 0;
    char16_t ch = 0;
    UINT modifier = 0;
};

// A key as the headless controls take it: virtual key, character, held modifier.
std::optional<KeyStroke> strokeOf(const QKeyEvent* e);
// Enter and Escape on any control go to the model, which gives them to the dialog.
void forwardDialogKeys(Host& host, HWND h, QWidget* w);

// The binding of each kind (its file is named after the kind).
std::unique_ptr<Binding> makePlainBinding(Host& host, HWND h, ControlKind kind, QWidget* parent);
std::unique_ptr<Binding> makeSurfaceBinding(Host& host, HWND h, ControlKind kind, bool isButton,
                                            QWidget* parent);
std::unique_ptr<Binding> makeTopLevelBinding(Host& host, HWND h, ControlKind kind);
std::unique_ptr<Binding> makeStaticBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makePictureBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeEditBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makePushButtonBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeCheckBinding(Host& host, HWND h, ControlKind kind, QWidget* parent);
std::unique_ptr<Binding> makeGroupBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeComboBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeListBoxBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeListViewBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeTreeViewBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeIpAddressBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeProgressBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeSliderBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeUpDownBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeTabBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeDateBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeStatusBarBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeMonthCalendarBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeToolBarBinding(Host& host, HWND h, QWidget* parent);
std::unique_ptr<Binding> makeSplitterBinding(Host& host, HWND h, QWidget* parent);

}   // namespace plat::uiqt::detail
