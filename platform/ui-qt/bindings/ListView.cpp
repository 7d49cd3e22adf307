// The list view in report form.
#include <QAbstractItemView>
#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QObject>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

class ListViewBinding final : public Binding {
public:
    ListViewBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ListView)
    {
        auto* t = new QTreeWidget(parent);
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        t->setAllColumnsShowFocus(true);
        t->header()->setSectionsClickable(true);
        t->header()->setStretchLastSection(false);
        QObject::connect(t, &QTreeWidget::itemClicked, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            if (row >= 0) host.later([h, row, col] { user::clickListItem(h, row, col); });
        });
        QObject::connect(t, &QTreeWidget::itemChanged, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            if (row < 0 || col != 0) return;
            bool ticked = item->checkState(0) == Qt::Checked;
            host.later([h, row, ticked] {
                const auto* s = plat::ui::listViewState(h);
                if (s && s->checked(row) != ticked) user::toggleListCheck(h, row);
            });
        });
        QObject::connect(t->header(), &QHeaderView::sectionClicked, t,
                         [&host, h](int col) { host.later([h, col] { user::clickListColumn(h, col); }); });
        forwardDialogKeys(host, h, t);
        m_widget = t;
    }
    bool paintsOnChange() const override { return true; }
    void syncContent() override
    {
        auto* t = static_cast<QTreeWidget*>(m_widget.data());
        const auto* s = plat::ui::listViewState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(t);
        QSignalBlocker blockSel(t->selectionModel());
        DWORD style = styleOf(m_hwnd);
        int columns = std::max<int>(1, static_cast<int>(s->columns.size()));
        t->setColumnCount(columns);
        QStringList heads;
        for (const auto& c : s->columns) heads << toQt(c.text);
        if (heads.isEmpty()) heads << QString();
        t->setHeaderLabels(heads);
        t->setHeaderHidden(s->columns.empty() || (style & LVS_NOCOLUMNHEADER));
        for (int i = 0; i < static_cast<int>(s->columns.size()); ++i)
            t->setColumnWidth(i, s->columns[static_cast<size_t>(i)].width);
        t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::MultiSelection);
        // Rows made higher by a state image list are shown that high.
        const QString rows = s->rowHeight != plat::ui::metrics::kRowHeight
            ? QStringLiteral("QTreeView::item { height: %1px; }").arg(s->rowHeight)
            : QString();
        if (t->styleSheet() != rows) t->setStyleSheet(rows);
        const bool checks = s->extendedStyle & LVS_EX_CHECKBOXES;
        while (t->topLevelItemCount() > static_cast<int>(s->items.size()))
            delete t->takeTopLevelItem(t->topLevelItemCount() - 1);
        while (t->topLevelItemCount() < static_cast<int>(s->items.size()))
            t->addTopLevelItem(new QTreeWidgetItem);
        for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
            const auto& it = s->items[static_cast<size_t>(i)];
            QTreeWidgetItem* q = t->topLevelItem(i);
            for (int c = 0; c < columns; ++c)
                q->setText(c,
                           c < static_cast<int>(it.texts.size()) ? toQt(it.texts[static_cast<size_t>(c)])
                                                                 : QString());
            COLORREF mask = CLR_NONE;
            const plat::gdi::Dib* picture = s->smallImages && it.image >= 0
                ? plat::ui::imageListPicture(s->smallImages, it.image, &mask)
                : nullptr;
            if (picture) t->setIconSize(QSize(picture->width, picture->height));
            q->setIcon(0, picture ? QIcon(QPixmap::fromImage(imageOfPicture(*picture, mask))) : QIcon());
            if (checks) {
                q->setFlags(q->flags() | Qt::ItemIsUserCheckable);
                q->setCheckState(0, s->checked(i) ? Qt::Checked : Qt::Unchecked);
            }
            for (int c = 0; c < columns; ++c) {
                COLORREF fg = it.textColor != CLR_DEFAULT ? it.textColor : s->textColor;
                COLORREF bg = it.backColor != CLR_DEFAULT ? it.backColor : s->backColor;
                q->setForeground(c, fg != CLR_DEFAULT ? QBrush(colourOf(fg)) : QBrush());
                q->setBackground(c, bg != CLR_DEFAULT ? QBrush(colourOf(bg)) : QBrush());
            }
            q->setSelected(it.state & LVIS_SELECTED);
            if (it.state & LVIS_FOCUSED) t->setCurrentItem(q, 0, QItemSelectionModel::NoUpdate);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeListViewBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ListViewBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
