// Static texts and pictures.
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// A text label or, for the frame types, an empty sunken box. The style is read again on each sync
// and each mouse release, so a change of style takes effect without a new widget.
class StaticBinding final : public Binding {
public:
    StaticBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Static)
    {
        auto* l = new QLabel(parent);
        // By default QLabel guesses whether a text is rich; a caption containing "<b>" must appear
        // as written.
        l->setTextFormat(Qt::PlainText);
        new EventHook(l, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::MouseButtonRelease && (styleOf(m_hwnd) & SS_NOTIFY)) {
                HWND self = m_hwnd;
                m_host.later([self] { user::click(self); });
                return true;
            }
            return false;
        });
        m_widget = l;
    }
    void syncContent() override
    {
        auto* l = static_cast<QLabel*>(m_widget.data());
        DWORD style = styleOf(m_hwnd);
        // The type is a number in the low bits, not a set of flags, so it is masked out and
        // compared as a whole.
        DWORD type = style & SS_TYPEMASK;
        Qt::Alignment a = Qt::AlignTop |
            (type == SS_CENTER      ? Qt::AlignHCenter
                 : type == SS_RIGHT ? Qt::AlignRight
                                    : Qt::AlignLeft);
        // Top alignment is removed first, since only one vertical alignment may be set at a time.
        if (style & SS_CENTERIMAGE) a = (a & ~Qt::AlignTop) | Qt::AlignVCenter;
        l->setAlignment(a);
        // A box one line high shows its line cut rather than wrapped out of sight.
        l->setWordWrap(type <= SS_RIGHT && l->height() >= 2 * l->fontMetrics().height());
        // Two runs of type values, both ends included, count as frames.
        bool frame = (type >= SS_BLACKRECT && type <= 0x9) || (type >= SS_ETCHEDHORZ && type <= 0x12);
        // The || binds tighter than the ?:, so either a frame type or SS_SUNKEN gives the sunken
        // panel.
        l->setFrameStyle(frame || (style & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        // A frame shows no text even if its window has one.
        l->setText(frame ? QString() : withoutMnemonics(textOf(m_hwnd)));
    }
};

// Shows the bitmap the model holds for the window, fetched anew on each sync; it sends no clicks
// to the model.
class PictureBinding final : public Binding {
public:
    PictureBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Picture)
    {
        m_widget = new QLabel(parent);
    }
    void syncContent() override
    {
        auto* l = static_cast<QLabel*>(m_widget.data());
        const auto* s = plat::ui::staticState(m_hwnd);
        // Without a state the image stays null, and the label is cleared below so that no earlier
        // picture remains.
        QImage img = s ? imageOfBitmap(reinterpret_cast<HBITMAP>(s->image)) : QImage();
        // QLabel draws the picture at its own size here, so the alignment decides where it sits in
        // a box of another size.
        l->setAlignment((styleOf(m_hwnd) & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        l->setFrameStyle((styleOf(m_hwnd) & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        if (img.isNull())
            l->clear();
        else
            l->setPixmap(QPixmap::fromImage(img));
    }
};

}   // namespace

std::unique_ptr<Binding> makeStaticBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<StaticBinding>(host, h, parent);
}

std::unique_ptr<Binding> makePictureBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<PictureBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
