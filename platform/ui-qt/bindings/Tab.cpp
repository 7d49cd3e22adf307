// The tab bar.
#include <QFrame>
#include <QObject>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// A tab bar above an empty page frame. The model decides which tab is current: a click only asks
// for it through user::selectTab, and syncContent then sets the bar to the model's answer.
class TabBinding final : public Binding {
public:
    TabBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::Tab)
    {
        auto* box = new QWidget(parent);
        auto* lay = new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        m_bar = new QTabBar(box);
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        auto* page = new QFrame(box);
        page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        lay->addWidget(m_bar);
        // The stretch of 1 gives the page all the spare height, so the bar keeps its natural one.
        lay->addWidget(page, 1);
        // Qt emits this for clicks by the user only, not for setCurrentIndex, and passes -1 for a
        // click beside the tabs.
        QObject::connect(m_bar, &QTabBar::tabBarClicked, m_bar, [&host, h](int i) {
            if (i >= 0) host.later([h, i] { user::selectTab(h, i); });
        });
        m_widget = box;
    }
    void syncContent() override
    {
        const auto* s = plat::ui::tabState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(m_bar);
        QStringList texts;
        for (const auto& t : s->items) texts << toQt(t.text);
        QStringList shown;
        for (int i = 0; i < m_bar->count(); ++i) shown << m_bar->tabText(i);
        // Tabs are rebuilt only when a text has changed, which spares the bar a new layout on
        // every sync.
        if (shown != texts) {
            while (m_bar->count()) m_bar->removeTab(0);
            for (const auto& t : texts) m_bar->addTab(t);
        }
        // Comes after the rebuild because Qt makes the first tab added current by itself. QTabBar
        // ignores an index out of range.
        m_bar->setCurrentIndex(s->current);
    }

private:
    QTabBar* m_bar = nullptr;
};

}   // namespace

std::unique_ptr<Binding> makeTabBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<TabBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
