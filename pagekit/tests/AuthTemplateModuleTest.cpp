// Every module that carries the network pages' base view registers the password dialog's
// template for itself; a module without the view has none.
#include "platform/base/Module.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

TEST(AuthTemplateModule, ThePageModuleCarriesDialog8000)
{
    HMODULE page = plat::loadModule(std::string(POS_BIN_DIR) + "/tests/netauthpages/NetworkTestPage.so");
    ASSERT_NE(page, nullptr) << plat::lastModuleError();
    auto carries = plat::symbol<bool (*)()>(page, "NetworkTestPage_CarriesAuthTemplate");
    ASSERT_TRUE(carries);
    EXPECT_TRUE(carries());
    EXPECT_EQ(plat::ui::findDialogIn(plat::ui::programModule(), 8000), nullptr)
        << "this program has no such view";
    FreeLibrary(page);
}
