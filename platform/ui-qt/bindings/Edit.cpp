// Edit boxes, one line or many.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Typing goes to the model key by key (its filters and limits decide); the caret a person sets
// with the mouse goes back as the selection.
template <class W> void forwardTyping(Host& host, HWND h, W* w)
{
    // Menu, drop and input method would each change the widget's text without a key press, past
    // the model, so all three are off.
    w->setContextMenuPolicy(Qt::NoContextMenu);
    w->setAcceptDrops(false);
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
    QObject* target = w;
    // A scroll area gets its mouse events on the viewport, so a filter on the widget itself would
    // miss them. Key presses still go to the widget.
    if constexpr (std::is_same_v<W, QPlainTextEdit>) target = w->viewport();
    new EventHook(w, [&host, h](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto s = strokeOf(static_cast<QKeyEvent*>(e));
        if (s) host.later([h, s] { user::pressKey(h, s->vk, s->ch, s->modifier); });
        // Swallows every key press, even one without a stroke: the widget never edits its own
        // text, which changes only when syncContent brings it from the model.
        return true;
    });
    new EventHook(target, [&host, h, w](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonDblClick) return false;
        int a, b;
        if constexpr (std::is_same_v<W, QLineEdit>) {
            // selectionStart is -1 when nothing is selected, so the caret then serves as both
            // ends. With characters 1 to 3 of "hello" selected, start 1 and length 3 give a = 1
            // and b = 4.
            a = w->hasSelectedText() ? static_cast<int>(w->selectionStart())
                                     : static_cast<int>(w->cursorPosition());
            b = w->hasSelectedText() ? a + static_cast<int>(w->selectionLength()) : a;
        } else {
            QTextCursor c = w->textCursor();
            a = c.selectionStart();
            b = c.selectionEnd();
        }
        host.later([h, a, b] { SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(a), b); });
        // The widget still handles the mouse event itself.
        return false;
    });
}

// The ES_MULTILINE style at construction picks the widget class, and syncContent asks the widget,
// not the style, which one it has. A later change of that style does not swap the widget.
class EditBinding final : public Binding {
public:
    EditBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Edit)
    {
        if (styleOf(h) & ES_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            forwardTyping(host, h, e);
            m_widget = e;
        } else {
            auto* e = new QLineEdit(parent);
            e->setDragEnabled(false);
            forwardTyping(host, h, e);
            m_widget = e;
        }
    }
    void syncContent() override
    {
        const auto* s = plat::ui::editState(m_hwnd);
        QString text = textOf(m_hwnd);
        DWORD style = styleOf(m_hwnd);
        QSignalBlocker block(m_widget.data());
        if (auto* e = qobject_cast<QLineEdit*>(m_widget.data())) {
            // setText moves the caret and clears the undo history, so it is called only when the
            // text differs. The selection is put back from the model below.
            if (e->text() != text) e->setText(text);
            e->setReadOnly(style & ES_READONLY);
            e->setEchoMode(s && s->passwordChar ? QLineEdit::Password : QLineEdit::Normal);
            e->setAlignment((style & ES_CENTER)      ? Qt::AlignHCenter
                                : (style & ES_RIGHT) ? Qt::AlignRight
                                                     : Qt::AlignLeft);
            if (s) {
                int n = static_cast<int>(text.size());
                // The model's selection may lie beyond the text: with 3 characters, an end of 10
                // becomes 3.
                int a = std::clamp(s->selStart, 0, n), b = std::clamp(s->selEnd, 0, n);
                // An empty selection is just a caret, and setting the caret also removes any
                // selection the widget still had.
                if (a == b)
                    e->setCursorPosition(b);
                else
                    e->setSelection(a, b - a);
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget.data())) {
            QString shown = text;
            // QPlainTextEdit gives its lines back with "\n" alone, so "a\r\nb" must become "a\nb"
            // before the comparison. Otherwise text of several lines would always seem changed,
            // and each sync would reset caret and scrolling.
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (m->toPlainText() != shown) m->setPlainText(shown);
            m->setReadOnly(style & ES_READONLY);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeEditBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<EditBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
