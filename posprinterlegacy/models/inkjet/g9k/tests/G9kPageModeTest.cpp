// The page-mode width option and the "PageMode" page headless, on a model's store and the device
// key of a fresh machine root: option 35 read and written, the page on the sheet only where the
// width can be chosen, its entries, its default and what its OK writes, and its disabled form.
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kOptions.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kPageModePage.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "printerkit/setup/SetupPageSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace posprinterlegacy;
namespace user = plat::ui::user;
namespace setup = printerkit::setup;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\G1";
const std::u16string kDevice = u"POSPrinter\\G1";
constexpr int kList = CPtrG9kPageModePage::IDC_PAGE_MODE_WIDTH;

class G9kPageMode : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        plat::ui::answerMessageBoxesByDefault();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        use(std::make_unique<CPtrG9333Property>(nullptr));
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        store.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void use(std::unique_ptr<CPtrG9kProperty> s)
    {
        store = std::move(s);
        store->InitProperties(u"");
        holder = store.get();
    }
    static std::optional<DWORD> stored() { return plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPageModeWidth"); }
    static void storeOption(DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPageModeWidth", v), ERROR_SUCCESS);
    }
    // The page in a sheet of its own: looked at, driven, then OK or Cancel.
    void run(CPtrG9kPageModePage& page, const std::function<void()>& drive, bool ok)
    {
        CPropertySheet sheet(u"Device Specific Settings");
        sheet.AddPage(&page);
        plat::ui::setModalHandler([&](HWND h) {
            drive();
            user::click(GetDlgItem(h, ok ? IDOK : IDCANCEL));
        });
        sheet.DoModal();
    }

    std::unique_ptr<CPtrG9kProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
};

TEST_F(G9kPageMode, TheOption)
{
    CPtrG9kOptions absent(kDevice, &holder);
    LONG v = 0;
    EXPECT_EQ(absent.GetOption(35, &v), 0);
    EXPECT_EQ(v, -1);
    std::u16string name;
    EXPECT_EQ(absent.GetOptionName(35, name), 0);
    EXPECT_EQ(name, u"OptionPageModeWidth");
    EXPECT_EQ(absent.SetOption(35, 2, 1), 0);
    EXPECT_EQ(stored(), 2u);
    CPtrG9kOptions again(kDevice, &holder);
    EXPECT_EQ(again.GetOption(35, &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(again.SetOption(35, 1, 0), 0);
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(again.GetOption(5, &v), 0);   // the common options stay
    EXPECT_EQ(v, -1);
    EXPECT_EQ(again.GetOption(36, &v), 106);
}

// On the sheet only where the width can be chosen (8600 of the receipt).
TEST_F(G9kPageMode, TheSheetHoldsThePageWhereTheWidthCanBeChosen)
{
    for (bool selectable : {true, false}) {
        if (!selectable) use(std::make_unique<CPtrG9kProperty>(nullptr));
        CPtrG9kOptions o(kDevice, &holder);
        o.CreateSetupPages();
        const auto& kinds = o.SetupPageKinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), printerkit::SetupPageKind::PageMode), selectable ? 1 : 0);
        o.DestroySetupPages();
    }
}

// Two entries, the option's selected (absent: the first); OK writes the one chosen.
TEST_F(G9kPageMode, EntriesDefaultAndOk)
{
    const struct {
        std::optional<DWORD> before;
        int choose;   // -1: leave the selection
        LONG shown;
        DWORD written;
    } rows[] = {
        /* 0 */ {std::nullopt, -1, 1, 1},
        /* 1 */ {2u, -1, 2, 2},
        /* 2 */ {std::nullopt, 1, 1, 2},
        /* 3 */ {7u, -1, -1, 1},   // no entry of that value: none selected, OK takes the first
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        if (rows[i].before) storeOption(*rows[i].before);
        CPtrG9kOptions o(kDevice, &holder);
        CPtrG9kPageModePage page(&holder, &o);
        run(page,
            [&] {
                EXPECT_TRUE(setup::itemEnabled(page, kList)) << "row " << i;
                EXPECT_EQ(setup::listCount(page, kList), 2) << "row " << i;
                EXPECT_EQ(setup::selectedValue(page, kList), rows[i].shown) << "row " << i;
                if (rows[i].shown > 0) {
                    EXPECT_EQ(setup::itemText(page, kList),
                              rows[i].shown == 1 ? u"Narrow Width, 2 Colors (Half of Monochrome Model)"
                                                 : u"Wide Width, 1 Color (Same of Monochrome Model)")
                        << "row " << i;
                }
                if (rows[i].choose >= 0) setup::selectIndex(page, kList, rows[i].choose);
            },
            true);
        EXPECT_EQ(stored(), rows[i].written) << "row " << i;
    }
}

// Where the width cannot be chosen: an empty, greyed list, and OK writes nothing.
TEST_F(G9kPageMode, TheDisabledForm)
{
    use(std::make_unique<CPtrG9666Property>(nullptr));
    CPtrG9kOptions o(kDevice, &holder);
    CPtrG9kPageModePage page(&holder, &o);
    run(page,
        [&] {
            EXPECT_FALSE(setup::itemEnabled(page, kList));
            EXPECT_EQ(setup::listCount(page, kList), 0);
        },
        true);
    EXPECT_EQ(stored(), std::nullopt);
}

}   // namespace
