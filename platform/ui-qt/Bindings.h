// One binding per window: the Qt widget that shows it, filled from the model, and the person's
// actions on it queued as the calls of plat::ui::user. Not part of the public face.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/Presentation.h"

#include <functional>
#include <memory>
#include <string>

namespace plat::uiqt::detail {

// What a binding may ask of the presenter.
class Host {
public:
    virtual ~Host() = default;
    // Runs an action on the model after Qt's dispatch has returned: handlers of the program may
    // destroy the very widget whose event started them.
    virtual void later(std::function<void()> action) = 0;
    // The pixels an owner-drawn window painted last (null when it has none).
    virtual QImage surfaceImage(HWND hwnd);
};

class Binding {
public:
    Binding(Host& host, HWND hwnd, plat::ui::ControlKind kind) : m_host(host), m_hwnd(hwnd), m_kind(kind) {}
    virtual ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    HWND hwnd() const { return m_hwnd; }
    plat::ui::ControlKind kind() const { return m_kind; }
    QWidget* widget() const { return m_widget; }
    // The kind's own content from the model: text, check, items, selection, position.
    virtual void syncContent() {}
    // The height shown for a window of the model's height (a combo box shows its closed height).
    virtual int shownHeight(int modelHeight) const { return modelHeight; }
    // Windows that show the bitmap their owner painted.
    virtual bool showsSurface() const { return false; }
    // Windows whose paint asks the owner for colours (custom drawing): painted after each change,
    // as the system repaints a shown control.
    virtual bool paintsOnChange() const { return false; }

    bool dirty = false;

protected:
    Host& m_host;
    HWND m_hwnd;
    plat::ui::ControlKind m_kind;
    QPointer<QWidget> m_widget;
};

// The binding for a window of any kind; a top-level one when parent is null.
std::unique_ptr<Binding> makeBinding(Host& host, HWND hwnd, QWidget* parent);

QString toQt(std::u16string_view text);
std::u16string fromQt(const QString& text);
// "&Apply" as a label shows it: the marks go, "&&" stays one '&'.
QString withoutMnemonics(const QString& text);
// The picture of a bitmap of any format (null when it is not one).
QImage imageOfBitmap(HBITMAP bitmap);

}   // namespace plat::uiqt::detail
