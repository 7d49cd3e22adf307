// The list view in report form.
#include <QAbstractItemView>
#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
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

// What a list's parent drew over its cells at the last paint (custom draw's sub-item stages),
// laid over the rows Qt draws: each row's strip of the paint surface at that row, the surface's
// untouched pixels (the overlay key) clear. Clicks go through to the list.
class ListOverlayWidget : public QWidget {
public:
    // Being a child of the viewport, the overlay shares its coordinates, so the rectangles from
    // visualItemRect can be used in paintEvent unchanged.
    ListOverlayWidget(Host& host, HWND h, QTreeWidget* list)
        : QWidget(list->viewport()), m_host(host), m_hwnd(h), m_list(list)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt fills no background for this widget, so the list's rows stay visible wherever the
        // image is clear.
        setAttribute(Qt::WA_NoSystemBackground);
        // Stays hidden until syncContent finds parentDrawsOver set.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto* s = plat::ui::listViewState(m_hwnd);
        QImage img = m_host.surfaceImage(m_hwnd);
        if (!s || img.isNull()) return;
        // The loop below reads each pixel as one QRgb and clears some through their alpha, so the
        // image needs 32 bits a pixel with an alpha channel.
        img = img.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = qRgb(GetRValue(plat::ui::ListViewState::kOverlayKey),
                              GetGValue(plat::ui::ListViewState::kOverlayKey),
                              GetBValue(plat::ui::ListViewState::kOverlayKey));
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Only the three colour bytes are compared, so a pixel counts as untouched whatever
            // its alpha is.
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) line[x] = qRgba(0, 0, 0, 0);
        }
        // The model's surface has its header strip at the top, while Qt's header lies outside the
        // viewport; the strip has to be skipped when reading rows.
        const bool header = !s->columns.empty() && !(styleOf(m_hwnd) & LVS_NOCOLUMNHEADER);
        const int modelTop = header ? plat::ui::metrics::kRowHeight : 0;
        QPainter p(this);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QRect row = m_list->visualItemRect(m_list->topLevelItem(i));
            if (row.isEmpty()) continue;
            // Rows lie one under another in the surface, unscrolled. If kRowHeight were 18 and
            // rows were 20 high, row 3 under a header would start at 18 + 3 * 20 = 78.
            const int from = modelTop + i * s->rowHeight;
            // The row's rectangle already accounts for vertical scrolling. The strip spans the
            // whole surface, so horizontal scrolling is taken off here: with the bar at 30 it is
            // drawn from x = -30.
            p.drawImage(QPoint(-m_list->horizontalScrollBar()->value(), row.top()), img,
                        QRect(0, from, img.width(), s->rowHeight));
        }
    }

private:
    Host& m_host;
    HWND m_hwnd;
    QTreeWidget* m_list;
};


// Each model row is the top-level item with the same index, which is how clicks and ticks find
// their row. User actions go to the model through host.later; syncContent makes the items match
// the model again and places the overlay.
class ListViewBinding final : public Binding {
public:
    ListViewBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::ListView)
    {
        auto* t = new QTreeWidget(parent);
        t->setRootIsDecorated(false);
        // All rows share the model's one rowHeight, so Qt may measure a single row and use its
        // height for the rest.
        t->setUniformRowHeights(true);
        t->setAllColumnsShowFocus(true);
        t->header()->setSectionsClickable(true);
        // The last column keeps the width the model gives it instead of filling the rest of the
        // view.
        t->header()->setStretchLastSection(false);
        // The row number is looked up now, while the item is certain to exist. The queued call
        // carries only numbers and the handle, since a sync may delete items.
        QObject::connect(t, &QTreeWidget::itemClicked, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            if (row >= 0) host.later([h, row, col] { user::clickListItem(h, row, col); });
        });
        // Qt emits this for a change of text, icon or colour too, not only for a tick. The queued
        // call therefore compares the tick with the model when it runs and toggles only if they
        // differ: a ticked box on a row already checked does nothing.
        QObject::connect(t, &QTreeWidget::itemChanged, t, [&host, h, t](QTreeWidgetItem* item, int col) {
            int row = t->indexOfTopLevelItem(item);
            // The check box sits in column 0; an item no longer in the list gives row -1.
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
        m_overlay = new ListOverlayWidget(host, h, t);
        m_widget = t;
    }
    bool paintsOnChange() const override { return true; }
    void syncContent() override
    {
        auto* t = static_cast<QTreeWidget*>(m_widget.data());
        const auto* s = plat::ui::listViewState(m_hwnd);
        if (!s) return;
        // The overlay is in no layout, so it has to be fitted to the viewport by hand on each
        // sync.
        m_overlay->setGeometry(t->viewport()->rect());
        m_overlay->setVisible(s->parentDrawsOver);
        if (s->parentDrawsOver) {
            m_overlay->raise();
            // The parent's drawing can change while the overlay's size and place stay the same, so
            // a repaint is asked for explicitly.
            m_overlay->update();
        }
        // Without this, the setText and setCheckState calls below would emit itemChanged and be
        // handled as the user's ticks.
        QSignalBlocker block(t);
        QSignalBlocker blockSel(t->selectionModel());
        DWORD style = styleOf(m_hwnd);
        // A model without columns still gets one, since text, icon and check box of a row need a
        // column 0. Its header is hidden further down.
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
        // Setting a style sheet makes Qt style the list anew, so it is done only when the row
        // height rule has changed.
        if (t->styleSheet() != rows) t->setStyleSheet(rows);
        const bool checks = s->extendedStyle & LVS_EX_CHECKBOXES;
        // Items are reused by index, and only the surplus at the end goes. takeTopLevelItem hands
        // ownership to the caller, hence the delete.
        while (t->topLevelItemCount() > static_cast<int>(s->items.size()))
            delete t->takeTopLevelItem(t->topLevelItemCount() - 1);
        while (t->topLevelItemCount() < static_cast<int>(s->items.size()))
            t->addTopLevelItem(new QTreeWidgetItem);
        // Every cell is written again, because a reused item may still hold another row's content.
        // A row with fewer texts than columns gets empty strings in the rest.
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
            // The icon size belongs to the whole view, so the last row with a picture sets it for
            // all rows.
            if (picture) t->setIconSize(QSize(picture->width, picture->height));
            // An empty icon removes a picture left by an earlier sync.
            q->setIcon(0, picture ? QIcon(QPixmap::fromImage(imageOfPicture(*picture, mask))) : QIcon());
            if (checks) {
                q->setFlags(q->flags() | Qt::ItemIsUserCheckable);
                q->setCheckState(0, s->checked(i) ? Qt::Checked : Qt::Unchecked);
            }
            for (int c = 0; c < columns; ++c) {
                // A row's own colour wins, then the list's; if both are CLR_DEFAULT, an empty
                // brush leaves the choice to Qt. A row with CLR_DEFAULT in a list with red text is
                // drawn in red.
                COLORREF fg = it.textColor != CLR_DEFAULT ? it.textColor : s->textColor;
                COLORREF bg = it.backColor != CLR_DEFAULT ? it.backColor : s->backColor;
                q->setForeground(c, fg != CLR_DEFAULT ? QBrush(colourOf(fg)) : QBrush());
                q->setBackground(c, bg != CLR_DEFAULT ? QBrush(colourOf(bg)) : QBrush());
            }
            q->setSelected(it.state & LVIS_SELECTED);
            // NoUpdate moves the focus alone and leaves the selection just set as it is.
            if (it.state & LVIS_FOCUSED) t->setCurrentItem(q, 0, QItemSelectionModel::NoUpdate);
        }
    }

private:
    ListOverlayWidget* m_overlay = nullptr;   // owned by the list's viewport
};

}   // namespace

std::unique_ptr<Binding> makeListViewBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<ListViewBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
