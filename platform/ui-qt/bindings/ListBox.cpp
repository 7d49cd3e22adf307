// The list box.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QObject>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// The model in plat::ui owns the items and the selection. A row the user picks goes to
// user::chooseItem through host.later, and syncContent later writes the model's state back over
// whatever Qt shows.
class ListBoxBinding final : public Binding {
public:
    ListBoxBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ListBox)
    {
        auto* l = new QListWidget(parent);
        m_multi = styleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        l->setSelectionMode(m_multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        // Qt reports row -1 when the list has no current row, which is not a choice by the user.
        QObject::connect(l, &QListWidget::currentRowChanged, l, [&host, h](int row) {
            if (row >= 0) host.later([h, row] { user::chooseItem(h, row); });
        });
        forwardDialogKeys(host, h, l);
        m_widget = l;
    }
    void syncContent() override
    {
        auto* l = static_cast<QListWidget*>(m_widget.data());
        const auto* s = plat::ui::listBoxState(m_hwnd);
        if (!s) return;
        // Clearing, refilling and setting the current row would emit currentRowChanged, and the
        // model's own state would come back as a user's choice.
        QSignalBlocker block(l);
        QSignalBlocker blockSel(l->selectionModel());
        QStringList texts = textsOf(s->items);
        QStringList shown;
        for (int i = 0; i < l->count(); ++i) shown << l->item(i)->text();
        // The rows are rebuilt only when a text differs, so a mere change of selection keeps the
        // items.
        if (shown != texts) {
            l->clear();
            l->addItems(texts);
        }
        // NoUpdate moves the current row without selecting it; the loop below decides the
        // selection row by row.
        l->setCurrentRow(s->current, QItemSelectionModel::NoUpdate);
        for (int i = 0; i < l->count(); ++i) {
            const auto& e = s->items[static_cast<size_t>(i)];
            // With single selection and current 2, only row 2 is selected; current -1 selects
            // none.
            l->item(i)->setSelected(m_multi ? e.selected : i == s->current);
        }
    }

private:
    bool m_multi = false;
};

}   // namespace

std::unique_ptr<Binding> makeListBoxBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ListBoxBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
