// The combo box.
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Shows a combo box of the model as a QComboBox. A picked item goes to the model by index and
// typed text as a whole string, both queued with host.later. syncContent brings items, selection
// and edit text back with signals blocked, so the copying is not taken for a person's action.
class ComboBinding final : public Binding {
public:
    ComboBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ComboBox)
    {
        auto* c = new QComboBox(parent);
        // The low two bits number the kind: CBS_SIMPLE 1, CBS_DROPDOWN 2, CBS_DROPDOWNLIST 3. Only
        // the last has no edit field.
        c->setEditable((styleOf(h) & 0x3) != CBS_DROPDOWNLIST);
        QObject::connect(c, &QComboBox::activated, c,
                         [&host, h](int i) { host.later([h, i] { user::chooseItem(h, i); }); });
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [&host, h](const QString& t) {
                std::u16string text = fromQt(t);
                host.later([h, text] { user::chooseItemText(h, text); });
            });
        m_widget = c;
    }
    int shownHeight(int modelHeight) const override
    {
        // A Win32 combo box's height can include its dropped list: with 120 in the model and a
        // hint of 24, the widget gets 24.
        return std::min(modelHeight, m_widget->sizeHint().height());
    }
    void syncContent() override
    {
        auto* c = static_cast<QComboBox*>(m_widget.data());
        const auto* s = plat::ui::comboState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(c);
        QStringList texts = textsOf(s->items);
        QStringList shown;
        for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
        // Refilled only on a difference, since clear also drops the selection.
        if (shown != texts) {
            c->clear();
            c->addItems(texts);
        }
        // Must come before the edit text, because choosing an index overwrites that text with the
        // item's.
        c->setCurrentIndex(s->current);
        if (c->isEditable()) {
            QString t = textOf(m_hwnd);
            if (c->currentText() != t) c->setEditText(t);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeComboBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ComboBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
