// Push buttons, check and radio boxes, group boxes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Shows the model's push buttons, check and radio boxes and group boxes as Qt widgets. A click
// does not change the model on the spot: it is queued with host.later and reaches the model as
// user::click. syncContent runs the other way and copies caption and state from the model into the
// widget, with the widget's signals blocked, so the model has the last word on what is shown.
class PushButtonBinding final : public Binding {
public:
    PushButtonBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::PushButton)
    {
        auto* b = new QPushButton(parent);
        // Inside a QDialog, Qt makes push buttons auto-default, and focus alone would then move
        // the default frame. Here the default comes from the window style only, in syncContent.
        b->setAutoDefault(false);
        // The handle is captured by value because the click runs later, while host is captured by
        // reference and must outlive the widget. With b as context object the connection ends with
        // the button.
        QObject::connect(b, &QPushButton::clicked, b, [&host, h] { host.later([h] { user::click(h); }); });
        forwardDialogKeys(host, h, b);
        m_widget = b;
    }
    void syncContent() override
    {
        auto* b = static_cast<QPushButton*>(m_widget.data());
        QSignalBlocker block(b);
        b->setText(textOf(m_hwnd));
        // The type bits hold a number, not flags, so the whole field is compared: BS_AUTOCHECKBOX
        // is 3 and would pass a plain bit test for BS_DEFPUSHBUTTON, which is 1.
        b->setDefault((styleOf(m_hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        if (const auto* s = plat::ui::buttonState(m_hwnd)) b->setDown(s->pushed);
    }
};

// Check and radio boxes take a click anywhere in their rectangle, as the system's do.
template <class Base> class WholeBox : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

class CheckBinding final : public Binding {
public:
    CheckBinding(Host& host, HWND h, ControlKind kind, QWidget* parent) : Binding(host, h, kind)
    {
        QAbstractButton* b;
        if (kind == ControlKind::RadioButton) {
            auto* r = new WholeBox<QRadioButton>(parent);
            r->setAutoExclusive(false);   // the model keeps the group exclusive
            b = r;
        } else {
            auto* c = new WholeBox<QCheckBox>(parent);
            DWORD t = styleOf(h) & BS_TYPEMASK;
            c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            b = c;
        }
        // Qt flips the box at the click, before the queued user::click runs. The next syncContent
        // sets it to whatever the model decided.
        QObject::connect(b, &QAbstractButton::clicked, b,
                         [&host, h] { host.later([h] { user::click(h); }); });
        forwardDialogKeys(host, h, b);
        m_widget = b;
    }
    void syncContent() override
    {
        auto* b = static_cast<QAbstractButton*>(m_widget.data());
        QSignalBlocker block(b);
        b->setText(textOf(m_hwnd));
        // Stays unchecked when the window has no button state.
        int check = 0;
        if (const auto* s = plat::ui::buttonState(m_hwnd)) check = s->check;
        // Only a check box can show the third state; on a radio button BST_INDETERMINATE appears
        // as unchecked.
        if (auto* c = qobject_cast<QCheckBox*>(b))
            c->setCheckState(check == BST_CHECKED             ? Qt::Checked
                                 : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                              : Qt::Unchecked);
        else
            b->setChecked(check == BST_CHECKED);
    }
};

class GroupBinding final : public Binding {
public:
    GroupBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::GroupBox)
    {
        auto* g = new QGroupBox(parent);
        // The frame covers the area of the controls it surrounds, so mouse events must pass
        // through it to the widgets there.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_widget = g;
    }
    void syncContent() override
    {
        static_cast<QGroupBox*>(m_widget.data())->setTitle(withoutMnemonics(textOf(m_hwnd)));
    }
};

}   // namespace

std::unique_ptr<Binding> makePushButtonBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<PushButtonBinding>(host, h, parent);
}

std::unique_ptr<Binding> makeCheckBinding(Host& host, HWND h, ControlKind kind, QWidget* parent)
{
    return std::make_unique<CheckBinding>(host, h, kind, parent);
}

std::unique_ptr<Binding> makeGroupBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<GroupBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
