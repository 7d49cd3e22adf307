// The address box of four fields.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Builds one address box from four line edits with dots between them in a frame. Each field
// reports what a person types under its own index, queued with host.later as user::setIpField.
// syncContent writes the model's four values back, field by field, with signals blocked.
class IpAddressBinding final : public Binding {
public:
    IpAddressBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::IpAddress)
    {
        auto* box = new QFrame(parent);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Fills the frame with the colour of text fields, so that the dots and gaps look like part
        // of one box.
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::Base);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            if (i) row->addWidget(new QLabel(QStringLiteral("."), box));
            auto* f = new QLineEdit(box);
            f->setFrame(false);
            f->setAlignment(Qt::AlignCenter);
            f->setMaxLength(3);
            // Lets through up to three digits, or none. The size of the number is not checked
            // here: 300 passes and goes to the model.
            f->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), f));
            f->setContextMenuPolicy(Qt::NoContextMenu);
            // textEdited comes only from a person's editing, not from setText. The text is copied
            // now because the call runs later.
            QObject::connect(f, &QLineEdit::textEdited, f, [&host, h, i](const QString& t) {
                std::u16string text = fromQt(t);
                host.later([h, i, text] { user::setIpField(h, i, text); });
            });
            forwardDialogKeys(host, h, f);
            row->addWidget(f, 1);
            m_fields[i] = f;
        }
        m_widget = box;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::ipAddressState(m_hwnd);
        if (!s) return;
        for (int i = 0; i < 4; ++i) {
            QSignalBlocker block(m_fields[i]);
            // A blank field and a zero are different: blank shows nothing, the value 0 shows "0".
            QString t = s->blank[i] ? QString() : QString::number(s->value[i]);
            // Rewriting an equal text would throw the caret to the end while a person types.
            if (m_fields[i]->text() != t) m_fields[i]->setText(t);
        }
    }

private:
    // Owned by the frame, which deletes them as its children; these pointers are only for access.
    QLineEdit* m_fields[4] = {};
};

}   // namespace

std::unique_ptr<Binding> makeIpAddressBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<IpAddressBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
