// The print-forwarding page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer's forwarding settings and
// candidate list and is pictured with the main frame; a secondary chosen in the list and a batch
// save leave one candidate entry in the printer's tree and the others empty.
// Qt before the platform's headers (their W-suffix macros).
#include <QScrollBar>
#include <QTreeWidget>

#include "pages/tests/PagesOnDevsim.h"

#include "pages/ForwardingPage/PrintForwardingView.h"

namespace {

using namespace forwardingpage;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("forwardingpageshots", "pages_ForwardingPageOnDevsim");

class ForwardingPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"ForwardingPage.so", "VexaPrintPage.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    std::string candidate(int n, const char* field) const
    {
        return m_printer->setting(CandidateKey(n, field)).value_or("<missing>");
    }
};

TEST_F(ForwardingPageOnDevsim, ShowsThePrintersValuesAndTheBatchSaveWritesTheCandidates)
{
    namespace user = plat::ui::user;
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Print Forwarding"), pages.end());

    CWnd* view = selectPage(u"ForwardingPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_FORWARDING), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_MESSAGE)), u"Printed for RC-80T");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_RETRY_COUNT)), u"3");
    HWND list = ::GetDlgItem(page, IDC_CANDIDATES);
    const char16_t* shown[3][3] = {{u"local_printer", u"network_printer1", u"network_printer2"},
                                   {u"network_printer1", u"(None)", u"(None)"},
                                   {u"network_printer2", u"(None)", u"(None)"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(pagestest::listText(list, r, c), shown[r][c]) << r << c;
    const std::string picture = g_presentation->latestFramePicture("print-forwarding.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 400), 400) << picture;

    auto* forwarding = dynamic_cast<CPrintForwardingView*>(view);
    ASSERT_NE(forwarding, nullptr);
    // The drop marks of the rows showing "(None)" stand in the picture where the list computes
    // them: each triangle's inside is black, its row's cell beside it (left of the triangle) not.
    auto* tree = qobject_cast<QTreeWidget*>(plat::uiqt::widgetOf(list));
    ASSERT_NE(tree, nullptr);
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    const auto* state = plat::ui::listViewState(list);
    ASSERT_NE(state, nullptr);
    for (int row : {1, 2}) {
        const auto marks = forwarding->List().DropMarks(row);
        ASSERT_EQ(marks.size(), 2u) << row;
        const QRect rowRect = tree->visualItemRect(tree->topLevelItem(row));
        const LONG modelTop = plat::ui::metrics::kRowHeight + row * state->rowHeight;
        for (const auto& m : marks) {
            // The triangle from (right - 20, top + 10) to (right - 14, top + 10) and (right - 17, top + 13).
            const QPoint inside = tree->viewport()->mapTo(
                tree->window(), QPoint(m[2].x - tree->horizontalScrollBar()->value(),
                                        rowRect.top() + (m[0].y + 1 - modelTop)));
            EXPECT_EQ(pic->pixel(inside.x(), inside.y()) & 0xFFFFFFu, 0u)
                << row << " at " << inside.x() << "," << inside.y() << " " << picture;
            EXPECT_GE(pvtest::darkPixels(*pic, inside.x() - 3, inside.y() - 1, inside.x() + 4, inside.y() + 3), 9)
                << row << " " << picture;
            EXPECT_EQ(pvtest::darkPixels(*pic, inside.x() - 9, inside.y() - 1, inside.x() - 4, inside.y() + 3), 0)
                << row << " " << picture;
        }
    }
    // network_printer2 as secondary of network_printer1; the printer itself forwards no more.
    auto choose = [&](int row, int column, int index) {
        ASSERT_TRUE(user::clickListItem(list, row, column));
        CDeviceIdListItem* box = forwarding->List().BoxOf(row, column);
        ASSERT_TRUE(box && box->IsWindowVisible());
        user::chooseItem(box->m_hWnd, index);
        ::SetFocus(::GetDlgItem(page, IDC_MESSAGE));
    };
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));
    ASSERT_NO_FATAL_FAILURE(choose(0, 1, 0));
    ASSERT_NO_FATAL_FAILURE(choose(0, 2, 0));
    EXPECT_EQ(pagestest::listText(list, 1, 1), u"network_printer2");

    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return candidate(1, "Primary") == "network_printer1"; }));
    EXPECT_EQ(candidate(1, "Secondary"), "network_printer2");
    EXPECT_EQ(candidate(1, "Tertiary"), "");
    for (int n = 2; n <= kCandidates; ++n)
        for (const char* f : {"Primary", "Secondary", "Tertiary"}) EXPECT_EQ(candidate(n, f), "") << n << f;
    EXPECT_EQ(m_printer->setting(kForwardingKey), std::optional<std::string>("ON w/cut"));
    // The print web service is on: the save asked first.
    bool asked = false;
    for (const auto& b : boxes) asked = asked || b.text.find(u"Vexa-Print") != std::u16string::npos;
    EXPECT_TRUE(asked);
}

}   // namespace
