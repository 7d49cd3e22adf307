// The Ethernet page against a host double: the link mode and the energy-efficient setting as the
// printer's data gives them, what each build step writes, and the texts outside the vocabulary.
#include "pages/EthernetPage/EthernetView.h"

#include "pages/common/testing/PageHost.h"

using namespace ethernetpage;

namespace {

namespace user = plat::ui::user;

class EthernetPage : public pagehost::PageTest<CEthernetViewCtrl, CEthernetView> {
protected:
    // The base set-up runs first, then the printer's data is replaced. Each fixture test calls
    // start() itself, so it can still change held() before the page loads.
    void SetUp() override
    {
        PageTest::SetUp();
        held() = {{kLinkModeKey, "100Base-Tx Full Duplex"}, {kEnergyEfficientKey, "Enable"}};
    }
    // Gives the selected item's data rather than its index, or -1 when nothing is selected,
    // because CB_GETCURSEL then answers with a negative value.
    int comboData(int id)
    {
        const HWND box = item(id);
        const LRESULT sel = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
        return sel < 0 ? -1
                       : static_cast<int>(::SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    }
};

// The fourth row differs from the third only in letter case and gives -1. The way back from value
// to text is tried just past both ends of 0 to 4, at 5 and at -1.
TEST(EthernetTexts, OnlyTheFiveModeTextsAreKnown)
{
    const struct {
        const char* text;
        int value;
    } rows[] = {
        /* 0 */ {"Auto", 0},
        /* 1 */ {"10Base-T Half Duplex", 1},
        /* 2 */ {"100Base-Tx Full Duplex", 4},
        /* 3: letter case differs */ {"100base-tx full duplex", -1},
        /* 4 */ {"AUTO", -1},
        /* 5 */ {"", -1},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(LinkModeTextToValue(rows[i].text), rows[i].value) << "row " << i;
    EXPECT_EQ(LinkModeValueToText(3), "100Base-Tx Half Duplex");
    EXPECT_EQ(LinkModeValueToText(5), "");
    EXPECT_EQ(LinkModeValueToText(-1), "");
}

TEST_F(EthernetPage, ManualModeIsShownAndAutomaticWritesAutoWhateverTheListShows)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_MANUAL));
    EXPECT_EQ(text(IDC_LINK_MODE), u"100Base-Tx Full Duplex");
    EXPECT_TRUE(enabled(IDC_LINK_MODE));
    EXPECT_TRUE(visible(IDC_EEE));
    EXPECT_EQ(comboData(IDC_EEE), 2);
    auto r = built();
    EXPECT_EQ(r[kLinkModeKey], "100Base-Tx Full Duplex");
    EXPECT_EQ(r[kEnergyEfficientKey], "Enable");

    // Choosing automatic disables the list, and the build must then follow the radio button,
    // whatever the list still holds.
    user::click(item(IDC_AUTOMATIC));
    EXPECT_FALSE(enabled(IDC_LINK_MODE));
    user::chooseItem(item(IDC_EEE), 0);
    ASSERT_EQ(store(), 1);
    r = built();
    EXPECT_EQ(r[kLinkModeKey], "Auto");
    EXPECT_EQ(r[kEnergyEfficientKey], "Disable");
    EXPECT_EQ(r.size(), 2u);
}

TEST_F(EthernetPage, AnUnknownModeShowsNoChoiceAndIsNotWrittenUntilChosen)
{
    // The text matches a mode except for its letter case, so it loads as -1. store() still
    // succeeds, and the build leaves the key out instead of writing an empty text.
    held()[kLinkModeKey] = "100base-tx full duplex";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Current().linkMode, -1);
    EXPECT_FALSE(checked(IDC_AUTOMATIC));
    EXPECT_FALSE(checked(IDC_MANUAL));
    EXPECT_EQ(comboData(IDC_LINK_MODE), -1);
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r.count(kLinkModeKey), 0u);
    EXPECT_EQ(r[kEnergyEfficientKey], "Enable");

    user::click(item(IDC_MANUAL));
    // Index 1 gives the second fixed mode, so the list starts with the fixed modes and has no
    // entry for "Auto".
    user::chooseItem(item(IDC_LINK_MODE), 1);
    ASSERT_EQ(store(), 1);
    EXPECT_EQ(built()[kLinkModeKey], "10Base-T Full Duplex");
}

TEST_F(EthernetPage, WithoutTheCapabilityOnlyTheLinkModeIsReadAndWritten)
{
    m_host.models.fw12 = false;
    held()[kLinkModeKey] = "Auto";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_AUTOMATIC));
    EXPECT_FALSE(visible(IDC_EEE));
    EXPECT_FALSE(visible(IDC_EEE_FRAME));
    auto r = built();
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r[kLinkModeKey], "Auto");

    held().erase(kLinkModeKey);
    // With the link mode missing the page is not listed. The Reserved4 run mode lists it all the
    // same, with the key still erased.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    m_host.commandLine.mode = runmode::Reserved4;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
}

}   // namespace
