/*
 * Draws a status bar as a row of labels laid out by hand from the part edges in the model. Each
 * syncContent reads the texts and edges, adds labels if there are too few, then places them from
 * left to right. Data flows only from the model to the widget.
 */
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// The status bar: one sunken label per part, at the model's edges.
class StatusBarBinding final : public Binding {
public:
    StatusBarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::StatusBar)
    {
        auto* w = new QFrame(parent);
        w->setAutoFillBackground(true);
        m_widget = w;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::statusBarState(m_hwnd);
        if (!s) return;
        std::vector<std::u16string> texts = s->simple ? std::vector<std::u16string>{s->simpleText} : s->texts;
        // Simple mode is treated as one part with edge -1, so the loop below needs no case of its
        // own for it.
        std::vector<int> edges = s->simple ? std::vector<int>{-1} : s->parts;
        // Labels are only added, as children of the bar's frame; those beyond the current parts
        // are hidden and used again later.
        while (m_labels.size() < edges.size()) {
            auto* l = new QLabel(m_widget);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setIndent(2);
            m_labels.push_back(l);
        }
        const int width = m_widget->width(), height = m_widget->height();
        int left = 0;
        for (size_t k = 0; k < m_labels.size(); ++k) {
            QLabel* l = m_labels[k];
            if (k >= edges.size()) {
                l->hide();
                continue;
            }
            // A negative edge means the bar's right end. With width 300 and edges 100, 250 and -1,
            // the labels span 0 to 98, 100 to 248 and 250 to 298, each leaving a gap of 2.
            int right = edges[k] < 0 ? width : std::min(edges[k], width);
            l->setGeometry(left, 2, std::max(0, right - left - 2), height - 2);
            // A part without a text is blanked, as its label may hold an old one.
            l->setText(toQt(k < texts.size() ? texts[k] : std::u16string()));
            // Needed for a label hidden earlier, and for one created after the bar was shown,
            // which Qt leaves hidden.
            l->show();
            left = right;
        }
    }

private:
    std::vector<QPointer<QLabel>> m_labels;
};

}   // namespace

std::unique_ptr<Binding> makeStatusBarBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<StatusBarBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
