// Which controls an entry of the language store applies to.
#include "pagekit/LangInfoBase.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

LRESULT plainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(h, msg, wp, lp); }

TEST(LangInfoBase, TargetsByExactWindowClass)
{
    for (const char16_t* name : {u"HostDialog", u"ComboBox", u"SysListView32", u"ComboBoxEx32"}) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = name;
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    HWND dialog = CreateWindowExW(0, u"HostDialog", u"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto child = [&](const char16_t* cls, int id) {
        return CreateWindowExW(0, cls, u"", WS_CHILD, 0, 0, 10, 10, dialog,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    };
    ASSERT_NE(child(u"ComboBox", 10), nullptr);
    ASSERT_NE(child(u"SysListView32", 20), nullptr);
    ASSERT_NE(child(u"ComboBoxEx32", 30), nullptr);

    auto combo = [](int id) {
        CComboBoxResInfo e(u"CMB", id, u"t");
        return e;
    };
    auto list = [](int id) {
        CListCtrlResInfo e(u"COL", id, u"t");
        return e;
    };
    struct Row {
        bool got;
        bool expected;
    };
    const Row rows[] = {
        /* 0*/ {combo(10).IsTarget(dialog), true},
        /* 1*/ {combo(20).IsTarget(dialog), false},
        /* 2*/ {combo(30).IsTarget(dialog), false},   // another class, though its name begins alike
        /* 3*/ {combo(99).IsTarget(dialog), false},   // no such control
        /* 4*/ {combo(-1).IsTarget(dialog), false},
        /* 5*/ {combo(10).IsTarget(nullptr), false},
        /* 6*/ {list(20).IsTarget(dialog), true},
        /* 7*/ {list(10).IsTarget(dialog), false},
        /* 8*/ {CLangInfoBase(u"CAP", 10, u"t").IsTarget(dialog), false},
        /* 9*/ {CLangInfoBase(u"CAP", 10, u"t").IsControlOfClass(dialog, u"ComboBox"), true},
        /*10*/ {CLangInfoBase(u"CAP", 10, u"t").IsControlOfClass(dialog, u"combobox"), false},
        /*11*/ {CLangInfoBase(u"CAP", 10, u"t").IsControlOfClass(dialog, u""), false},
        /*12*/ {CLangInfoBase(u"CAP", 10, u"t").IsControlOfClass(dialog, nullptr), false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].got, rows[i].expected) << "row " << i;
    DestroyWindow(dialog);
}

}   // namespace
