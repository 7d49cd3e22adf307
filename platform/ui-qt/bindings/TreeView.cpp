// The tree view.
#include <QBrush>
#include <QEvent>
#include <QItemSelectionModel>
#include <QObject>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"
#include "platform/ui-qt/bindings/SurfaceWidget.h"

namespace plat::uiqt::detail {

namespace {

// Shows the model's tree in a QTreeWidget and sends a person's selecting, expanding and collapsing
// back through host.later. The widget items carry their HTREEITEM as a number under Qt::UserRole,
// which is how a signal finds its node again. syncContent goes the other way: it rebuilds the
// items when their shape text changed, then writes expansion, selection and colours to those
// listed in m_items. Its signal blockers keep these writes from coming back as a person's actions.
// When the parent draws the items, a SurfaceWidget covers the tree.
class TreeViewBinding final : public Binding {
public:
    TreeViewBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::TreeView)
    {
        auto* t = new QTreeWidget(parent);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                         [&host, h](QTreeWidgetItem* item, QTreeWidgetItem*) {
                             // The current item becomes null when the tree has none left; that is
                             // not a choice to report.
                             if (!item) return;
                             auto node = reinterpret_cast<HTREEITEM>(
                                 static_cast<std::uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
                             host.later([h, node] { user::selectTreeItem(h, node); });
                         });
        auto expand = [&host, h](QTreeWidgetItem* item, bool open) {
            auto node = reinterpret_cast<HTREEITEM>(
                static_cast<std::uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
            host.later([h, node, open] { user::expandTreeItem(h, node, open); });
        };
        QObject::connect(t, &QTreeWidget::itemExpanded, t, [expand](QTreeWidgetItem* i) { expand(i, true); });
        QObject::connect(t, &QTreeWidget::itemCollapsed, t,
                         [expand](QTreeWidgetItem* i) { expand(i, false); });
        forwardDialogKeys(host, h, t);
        // A tree whose parent draws the items shows the picture it painted, with the pointer's
        // moves and clicks going back to it.
        m_drawn = new SurfaceWidget(host, h, false, t);
        m_drawn->trackMoves();
        m_drawn->hide();
        // The covering picture is in no layout, so it has to follow the tree's size here.
        new EventHook(t, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::Resize) m_drawn->setGeometry(m_widget->rect());
            return false;
        });
        m_widget = t;
    }
    bool paintsOnChange() const override { return true; }
    void syncContent() override
    {
        auto* t = static_cast<QTreeWidget*>(m_widget.data());
        auto* s = plat::ui::treeViewState(m_hwnd);
        if (!s) return;
        t->setHorizontalScrollBarPolicy((styleOf(m_hwnd) & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
        if (s->parentDraws) {
            m_drawn->setGeometry(t->rect());
            m_drawn->show();
            m_drawn->raise();
            m_drawn->update();
        } else {
            m_drawn->hide();
        }
        // clear, setExpanded and setCurrentItem below would otherwise emit the signals connected
        // in the constructor, and the model would be told to select and expand what it already
        // holds. Both blockers last to the end of the function.
        QSignalBlocker block(t);
        QSignalBlocker blockSel(t->selectionModel());
        // Built anew only when the items or their texts changed, so the view keeps its scrolling.
        std::u16string shape;
        // A node adds its depth in tabs, its text, a newline and the low 16 bits of its handle.
        // Expansion, selection and colours are left out, as the loop below sets them without a
        // rebuild.
        walk(s, s->roots, [&](const plat::ui::TreeNode& n, int depth) {
            shape += std::u16string(static_cast<size_t>(depth), u'\t') + n.text + u'\n';
            shape +=
                std::u16string(1, static_cast<char16_t>(reinterpret_cast<std::uintptr_t>(n.handle) & 0xFFFF));
        });
        if (shape != m_shape) {
            m_shape = shape;
            t->clear();
            // clear has deleted the items, so the pointers kept here must go before build adds new
            // ones.
            m_items.clear();
            build(s, s->roots, nullptr, t);
        }
        for (auto& [handle, item] : m_items) {
            const auto* n = s->node(handle);
            if (!n) continue;
            item->setExpanded(n->state & TVIS_EXPANDED);
            item->setSelected(handle == s->selected);
            // The node's own colour wins, then the tree's; if both are CLR_DEFAULT an empty brush
            // leaves the colour to the widget's style.
            COLORREF fg = n->textColor != CLR_DEFAULT ? n->textColor : s->textColor;
            COLORREF bg = n->backColor != CLR_DEFAULT ? n->backColor : s->backColor;
            item->setForeground(0, fg != CLR_DEFAULT ? QBrush(colourOf(fg)) : QBrush());
            item->setBackground(0, bg != CLR_DEFAULT ? QBrush(colourOf(bg)) : QBrush());
            // NoUpdate moves the current item without touching the selection that setSelected has
            // just made.
            if (handle == s->selected) t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
        if (!s->selected) t->setCurrentItem(nullptr);
    }

private:
    // Goes depth first, a parent before its children. A handle without a node is skipped together
    // with what lies below it.
    template <class F>
    static void walk(plat::ui::TreeViewState* s, const std::vector<HTREEITEM>& level, F&& f, int depth = 0)
    {
        for (HTREEITEM h : level)
            if (const auto* n = s->node(h)) {
                f(*n, depth);
                walk(s, n->children, f, depth + 1);
            }
    }
    // Visits nodes in the order of walk. A null parent makes a root item; the tree owns the items
    // either way.
    void build(plat::ui::TreeViewState* s, const std::vector<HTREEITEM>& level, QTreeWidgetItem* parent,
               QTreeWidget* t)
    {
        for (HTREEITEM h : level) {
            const auto* n = s->node(h);
            if (!n) continue;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(t);
            item->setText(0, toQt(n->text));
            item->setData(0, Qt::UserRole,
                          QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(h)));
            // The program says there are children but has added none yet: the expander is shown
            // anyway, so that a person can open the node and the program hears of it.
            if (n->childrenFlag && n->children.empty())
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            m_items.emplace_back(h, item);
            build(s, n->children, item, t);
        }
    }
    std::u16string m_shape;
    std::vector<std::pair<HTREEITEM, QTreeWidgetItem*>> m_items;
    SurfaceWidget* m_drawn = nullptr;
};

}   // namespace

std::unique_ptr<Binding> makeTreeViewBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<TreeViewBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
