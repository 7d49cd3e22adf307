/*
 * Runs the window calls against one hidden top-level window with two children, built afresh for
 * each test. The window procedure of the test class records chosen messages in g_order while a
 * test has pointed it at a vector, and the Trace observer collects the change notices. The tests
 * compare return values, these two records and the state read back.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Trace : plat::win::WindowObserver {
    std::vector<std::pair<HWND, plat::win::Change>> changes;
    void windowChanged(HWND h, plat::win::Change c) override { changes.emplace_back(h, c); }
    // Tells only that the change was reported at least once; order and repeats are not looked at.
    bool saw(HWND h, plat::win::Change c) const
    {
        for (auto& x : changes)
            if (x.first == h && x.second == c) return true;
        return false;
    }
};

// Null except while a test records. The vector belongs to that test, so the pointer must be
// cleared before the vector goes away.
std::vector<UINT>* g_order = nullptr;
LRESULT orderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // The control id goes into the high 16 bits above the message, so WM_DESTROY (0x0002) of child
    // 1 is recorded as 0x00010002.
    if (g_order &&
        (msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_SETFOCUS ||
         msg == WM_KILLFOCUS))
        g_order->push_back(msg | (static_cast<UINT>(GetDlgCtrlID(h)) << 16));
    return DefWindowProcW(h, msg, wp, lp);
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class lasts for the whole process and a second registration of the name would fail,
        // so it is done once and the result kept for later tests.
        static bool once = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = orderProc;
            wc.lpszClassName = u"TestPlain";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(once);
        plat::win::setWindowObserver(&trace);
        // Lower case on purpose: class names match without regard to case. Without WS_VISIBLE the
        // window starts hidden, which the visibility test needs.
        top = CreateWindowExW(0, u"testplain", u"Main", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        a = child(1);
        b = child(2);
    }
    void TearDown() override
    {
        // A test may have destroyed the window already. The observer is removed afterwards, so it
        // still hears of this destruction, but before trace itself is gone.
        if (IsWindow(top)) DestroyWindow(top);
        plat::win::setWindowObserver(nullptr);
        g_order = nullptr;
    }
    HWND child(int id)
    {
        // For a child window the menu argument carries the control id. The position follows from
        // it too: b, with id 2, sits at 10, 5.
        return CreateWindowExW(0, u"TestPlain", u"", WS_CHILD | WS_VISIBLE, 5 * id, 5, 50, 20, top,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
    Trace trace;
    HWND top = nullptr, a = nullptr, b = nullptr;
};

TEST_F(Windows, RelationsTextAndGeometry)
{
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgCtrlID(a), 1);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_TRUE(IsChild(top, b));
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);   // creation order
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
    EXPECT_TRUE(SetWindowTextW(a, u"Hello"));
    char16_t buf[4];
    EXPECT_EQ(GetWindowTextW(a, buf, 4), 3);   // cut to the buffer, terminated
    EXPECT_EQ(std::u16string(buf), u"Hel");
    EXPECT_TRUE(trace.saw(a, plat::win::Change::Text));
    RECT r;
    GetWindowRect(b, &r);
    // Screen coordinates: the parent's left edge 10 plus b's own 5 * 2 = 10 gives 20, with no
    // frame width between them.
    EXPECT_EQ(r.left, 10 + 10);
    EXPECT_EQ(r.top, 20 + 5);
    MoveWindow(b, 0, 0, 80, 30, TRUE);
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 80);
    EXPECT_TRUE(trace.saw(b, plat::win::Change::Geometry));
    char16_t cls[32];
    GetClassNameW(a, cls, 32);
    EXPECT_EQ(std::u16string(cls), u"TestPlain");   // the registered spelling
}

TEST_F(Windows, EnabledVisibleAndProperties)
{
    // The result tells whether the window was disabled before the call, not whether the call
    // worked.
    EXPECT_FALSE(EnableWindow(a, FALSE));   // was enabled
    EXPECT_TRUE(EnableWindow(a, TRUE));     // was disabled
    EXPECT_TRUE(trace.saw(a, plat::win::Change::Enabled));
    EXPECT_FALSE(IsWindowVisible(a));   // its top-level parent is hidden
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(a));
    int marker = 0;
    EXPECT_TRUE(SetPropW(top, u"QV_UTILITY_RC-80T", reinterpret_cast<HANDLE>(&marker)));
    EXPECT_EQ(GetPropW(top, u"qv_utility_rc-80t"), reinterpret_cast<HANDLE>(&marker));
    EXPECT_EQ(RemovePropW(top, u"QV_UTILITY_RC-80T"), reinterpret_cast<HANDLE>(&marker));
    EXPECT_EQ(GetPropW(top, u"QV_UTILITY_RC-80T"), nullptr);
}

TEST_F(Windows, EnumerationFindAndForeground)
{
    HWND other =
        CreateWindowExW(0, u"TestPlain", u"Other", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> seen;
    EnumWindows(
        [](HWND h, LPARAM lp) {
            // TRUE keeps the enumeration going; a lambda used as a callback cannot capture, so the
            // vector comes in through lp.
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_NE(std::find(seen.begin(), seen.end(), top), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), a), seen.end());   // children are not top-level
    EXPECT_EQ(FindWindowW(nullptr, u"other"), other);
    EXPECT_TRUE(SetForegroundWindow(a));   // the child's top-level window comes forward
    EXPECT_EQ(GetForegroundWindow(), top);
    // The foreground window leads the list, although other was created after it.
    EXPECT_EQ(plat::win::topLevelWindows().front(), top);
    DestroyWindow(other);
    EXPECT_EQ(FindWindowW(nullptr, u"Other"), nullptr);
}

TEST_F(Windows, DestroyOrderAndFocus)
{
    std::vector<UINT> order;
    g_order = &order;
    SetFocus(a);
    SetFocus(b);
    EXPECT_EQ(GetFocus(), b);
    DestroyWindow(top);
    g_order = nullptr;
    auto tag = [](UINT msg, int id) { return msg | (static_cast<UINT>(id) << 16); };
    // Focus leaves a before b gets it. On destruction the parent's WM_DESTROY comes first, then
    // each child's pair in creation order, and the parent's WM_NCDESTROY last. The top-level
    // window has id 0.
    std::vector<UINT> want = {tag(WM_SETFOCUS, 1), tag(WM_KILLFOCUS, 1), tag(WM_SETFOCUS, 2),
                              tag(WM_DESTROY, 0),  tag(WM_DESTROY, 1),   tag(WM_NCDESTROY, 1),
                              tag(WM_DESTROY, 2),  tag(WM_NCDESTROY, 2), tag(WM_NCDESTROY, 0)};
    EXPECT_EQ(order, want);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(trace.saw(b, plat::win::Change::Destroyed));
}

}   // namespace
