// The page's controller: its identity and the codes it answers before any view is made.
#include "pages/FiscalDePage/FiscalDeView.h"

#include "utility/include/PageContract.h"

#include <gtest/gtest.h>

TEST(FiscalDeCtrl, AnswersOnlyThePageCheck)
{
    CFiscalDeViewCtrl ctrl;
    PluginInfo info{};
    ctrl.GetPluginInfo(&info);
    EXPECT_EQ(info.id0, 0x101F5u);
    EXPECT_EQ(info.size, 0u);
    // Without a view the page is not listed; every other code is one the page lacks.
    EXPECT_EQ(ctrl.CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    for (int code : {1, 32, 33, 35, 48, 49, 50, 51, 7, 0, -1})
        EXPECT_EQ(ctrl.CallFunction(code, 0), pageresult::NoFunction) << code;
}
