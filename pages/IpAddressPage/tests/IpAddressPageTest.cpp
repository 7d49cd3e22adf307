// The IPv4 address page against a host double: the printer's data as a key map, the English
// language file of the build, a person's clicks and typing. Which addresses each field takes, what
// each store writes, when a change counts, the question on a network port and the end of a write
// the printer does not survive.
#include "pages/IpAddressPage/IPAddress12View.h"
#include "pages/IpAddressPage/IPAddress12ViewCtrl.h"
#include "pages/IpAddressPage/IpAddressTemplate.h"

#include "pages/common/testing/PageHost.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ipaddrpage;

namespace {

// A printer that takes its address automatically. Each test gets its own copy in held(), so
// changing or erasing keys there does not reach the next test.
const std::map<std::string, std::string> kAutoPrinter = {
    {"Setting/TcpIpCfg/IpV4/Acquiring_Select", "Auto"},
    {"Setting/TcpIpCfg/IpV4/Apipa_Select", "Enable"},
    {"Setting/TcpIpCfg/IpV4/IpAddlessPrint_Select", "Disable"},
    {"Setting/TcpIpCfg/IpV4/Ip", "192.168.10.20"},
    {"Setting/TcpIpCfg/IpV4/Sm", "255.255.255.0"},
    {"Setting/TcpIpCfg/IpV4/Gw", "192.168.10.1"},
    {"Setting/NwDevInfo/PasswordAuth", "Disable"},
};

// The page for an RC-80T without "Support/FW12", its questions answered Yes.
class IpAddressPage : public pagehost::PageTest<CIPAddress12ViewCtrl, CIPAddress12View> {
protected:
    // Only prepares the host and the data. A test that needs another printer changes held() or the
    // block after this and before start(), so that the page loads the changed values.
    void SetUp() override
    {
        PageTest::SetUp();
        m_host.models.fw12 = false;
        m_host.models.modelName = u"RC-80T";
        m_host.box.questionAnswer = IDYES;
        held() = kAutoPrinter;
    }
    // Puts the whole dotted address in as window text, in place of keystrokes in the four fields.
    void type(int id, const std::u16string& address) { ::SetWindowTextW(item(id), address.c_str()); }
    // The keys of the request after the host's build step, without the prefix.
    std::vector<std::string> requestKeys()
    {
        // Keys left by an earlier build in the same test would otherwise be counted again.
        request().clear();
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
        std::vector<std::string> keys;
        // A key outside the prefix is kept whole, so it stands out in a failed comparison. The
        // expected lists are compared as sequences in ascending key order, such as Gw, Ip,
        // IpAddlessPrint_Select, Sm; a new key has to be added at its place in that order.
        for (const auto& [k, v] : request())
            keys.push_back(k.rfind(kKeyPrefix, 0) == 0 ? k.substr(std::string(kKeyPrefix).size()) : k);
        return keys;
    }
};

TEST(IpAddressFields, WhichAddressesEachFieldTakes)
{
    enum Field { Ip, Sm, Gw };
    struct Row {
        Field field;
        std::uint32_t address;
        bool accepted;
    };
    // From the address page's field table; the mask rows 7 and 10 to 12 are the contiguous
    // one-bits rule (255.0.255.0 refused).
    const Row rows[] = {
        /* 0 */ {Ip, 0x7F000001, false},  /* 1 */ {Ip, 0x00000000, false},
        /* 2 */ {Ip, 0xE0000001, false},
        /* 3 */ {Ip, 0x7F000000, true},   /* 4 */ {Ip, 0x7F000002, true},
        /* 5 */ {Ip, 0x00FFFFFF, false},
        /* 6 */ {Ip, 0xDFFFFFFF, true},   /* 7 */ {Sm, 0xFF00FF00, false},
        /* 8 */ {Sm, 0x00000000, false},
        /* 9 */ {Sm, 0xFFFFFFFF, false},  /* 10 */ {Sm, 0xFFFFFF00, true},
        /* 11 */ {Sm, 0x80000000, true},
        /* 12 */ {Sm, 0xFFFFFFFE, true},  /* 13 */ {Gw, 0x00000000, true},
        /* 14 */ {Gw, 0x00000001, false},
        /* 15 */ {Gw, 0x7F000001, false}, /* 16 */ {Gw, 0xC0A80001, true},
        /* 17 */ {Gw, 0xE0000000, false},
        /* 18 */ {Sm, 0x7FFFFFFF, false},
    };
    // Row 18 lacks only the top bit: its inverse is 0x80000000, which shares that bit with
    // 0x80000001, so it is refused. Row 11 has only the top bit: 0x7FFFFFFF and 0x80000000 share
    // nothing, so it is accepted.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const bool got = r.field == Ip ? ipaddr::IsHostAddress(r.address)
            : r.field == Sm            ? ipaddr::IsSubnetMask(r.address)
                                       : ipaddr::IsGatewayAddress(r.address);
        EXPECT_EQ(got, r.accepted) << "row " << i;
    }
}

TEST_F(IpAddressPage, AutomaticShowsTheAddressesDisabledAndWritesOnlyTheChoices)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_AUTOMATIC));
    EXPECT_FALSE(checked(IDC_MANUAL));
    EXPECT_TRUE(checked(IDC_APIPA));
    EXPECT_FALSE(checked(IDC_PRINT));
    EXPECT_TRUE(::IsWindowVisible(item(IDC_PRINT)));
    EXPECT_EQ(text(IDC_ADDRESS), u"192.168.10.20");
    EXPECT_EQ(text(IDC_MASK), u"255.255.255.0");
    EXPECT_EQ(text(IDC_GATEWAY), u"192.168.10.1");
    for (int id : {IDC_APIPA, IDC_PRINT}) EXPECT_TRUE(enabled(id)) << id;
    for (int id : {IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_MASK_LABEL, IDC_MASK, IDC_GATEWAY_LABEL, IDC_GATEWAY})
        EXPECT_FALSE(enabled(id)) << id;
    // The captions of the page's section.
    EXPECT_EQ(text(IDC_APIPA), u"Set using Automatic Private IP Addressing (APIPA)");
    EXPECT_EQ(text(IDC_GATEWAY_LABEL), u"Default Gateway");

    // The three addresses are on show but stay out of the request, since the printer finds them
    // itself in this mode.
    EXPECT_EQ(requestKeys(),
              (std::vector<std::string>{"Acquiring_Select", "Apipa_Select", "IpAddlessPrint_Select"}));
    EXPECT_EQ(request()[kAcquiringKey], "Auto");

    // Manual and back again, with an address typed meanwhile: no change.
    ASSERT_TRUE(plat::ui::user::click(item(IDC_MANUAL)));
    // The click alone swaps which controls are in use; no store is needed for it.
    EXPECT_TRUE(enabled(IDC_ADDRESS));
    EXPECT_FALSE(enabled(IDC_APIPA));
    type(IDC_ADDRESS, u"10.0.0.9");
    ASSERT_TRUE(plat::ui::user::click(item(IDC_AUTOMATIC)));
    EXPECT_EQ(m_view->HasChanges(), 0);
    // Having nothing to store is a success, so the result is 1, and the empty list shows that the
    // host was not told of a change.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_TRUE(m_host.modified.empty());
}

TEST_F(IpAddressPage, ManualWritesTheAddressesWhenAllThreeAreValid)
{
    held()[kAcquiringKey] = "Manual";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_MANUAL));
    EXPECT_FALSE(enabled(IDC_APIPA));
    EXPECT_TRUE(enabled(IDC_MASK));
    struct Row {
        const char16_t *ip, *sm, *gw;
        bool valid;
    };
    // Each refused row has exactly one bad field, so a failure points to one rule: the address in
    // rows 1, 5 and 6, the mask in rows 3 and 4, the gateway in row 7.
    const Row rows[] = {
        /* 0 */ {u"192.168.10.20", u"255.255.0.0", u"0.0.0.0", true},   // no gateway
        /* 1 */ {u"127.0.0.1", u"255.255.0.0", u"0.0.0.0", false},
        /* 2 */ {u"127.0.0.2", u"255.0.0.0", u"127.0.0.0", true},
        /* 3 */ {u"192.168.10.20", u"255.0.255.0", u"192.168.10.1", false},
        /* 4 */ {u"192.168.10.20", u"255.255.255.255", u"192.168.10.1", false},
        /* 5 */ {u"0.0.0.0", u"255.255.255.0", u"192.168.10.1", false},
        /* 6 */ {u"224.0.0.1", u"255.255.255.0", u"192.168.10.1", false},
        /* 7 */ {u"192.168.10.20", u"255.255.255.0", u"127.0.0.1", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        type(IDC_ADDRESS, rows[i].ip);
        type(IDC_MASK, rows[i].sm);
        type(IDC_GATEWAY, rows[i].gw);
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), rows[i].valid ? 1 : -5000) << "row " << i;
    }
    // Row 0's values were stored into the held data, over USB without a question, flag 0.
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.0.0.0");
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Gw"], "127.0.0.0");
    EXPECT_TRUE(m_host.box.calls.empty());
    ASSERT_FALSE(m_host.modified.empty());
    EXPECT_EQ(m_host.modified.back(), 0);
    // With Manual the two check box values are still sent along with the addresses, although their
    // boxes are disabled.
    EXPECT_EQ(requestKeys(),
              (std::vector<std::string>{"Acquiring_Select", "Apipa_Select", "Gw", "Ip",
                                        "IpAddlessPrint_Select", "Sm"}));
}

TEST_F(IpAddressPage, OverTheNetworkEveryStoreAsksFirst)
{
    // This is what makes the page ask; the tests that leave it alone expect no question.
    m_block.nInterfaceType = iftype::Net;
    held()[kAcquiringKey] = "Manual";
    ASSERT_NO_FATAL_FAILURE(start());
    type(IDC_MASK, u"255.255.0.0");
    m_host.box.questionAnswer = IDNO;
    // A No ends the store with 100, which differs from both the 1 of a success and the -5000 of
    // refused values.
    EXPECT_EQ(m_view->StoreSettings(), 100);
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.255.255.0");   // nothing stored
    EXPECT_TRUE(m_host.modified.empty());
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kQuestionYesNo);
    EXPECT_EQ(m_host.box.calls[0].text,
              u"Changing these settings can end the connection to the printer over the "
              u"network.\r\nDo you want to continue?\r\n");

    m_host.box.questionAnswer = IDYES;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_EQ(held()["Setting/TcpIpCfg/IpV4/Sm"], "255.255.0.0");
    // One question for each of the two stores, and no other message.
    EXPECT_EQ(m_host.box.calls.size(), 2u);
    // The flag is 11 here, against 0 over USB. A single entry means that only the confirmed store
    // reached the host.
    EXPECT_EQ(m_host.modified, (std::vector<int>{11}));
}

TEST_F(IpAddressPage, WithoutThePrintKeyTheBoxIsHiddenAndNeverWritten)
{
    // Stands for a printer without the setting: the value stays at -1, which hides the box and
    // keeps the key out of requests.
    held().erase("Setting/TcpIpCfg/IpV4/IpAddlessPrint_Select");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(::IsWindowVisible(item(IDC_PRINT)));
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Acquiring_Select", "Apipa_Select"}));
    // The box starts ticked from "Enable", so one click makes it "Disable". A change elsewhere on
    // the page must not bring the print key into the request.
    ASSERT_TRUE(plat::ui::user::click(item(IDC_APIPA)));
    EXPECT_EQ(m_view->HasChanges(), 1);
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Acquiring_Select", "Apipa_Select"}));
    EXPECT_EQ(request()["Setting/TcpIpCfg/IpV4/Apipa_Select"], "Disable");
}

TEST_F(IpAddressPage, ChoicesThePrinterDidNotNameAreNeitherGuessedNorWritten)
{
    // The words are matched with their case, so "auto" is not "Auto" and reads as -1.
    held()[kAcquiringKey] = "auto";   // not a word of the key
    held()["Setting/TcpIpCfg/IpV4/Apipa_Select"] = "Sometimes";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Current().acquiring, -1);
    EXPECT_EQ(m_view->Current().apipa, -1);
    // The radio button shows a state for the unread value, but the record keeps -1. Otherwise
    // merely opening the page would count as a change.
    EXPECT_TRUE(checked(IDC_MANUAL));
    EXPECT_FALSE(checked(IDC_APIPA));
    EXPECT_EQ(m_view->HasChanges(), 0);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_TRUE(m_host.modified.empty());
    // The batch request leaves both out; the addresses go as read.
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Gw", "Ip", "IpAddlessPrint_Select", "Sm"}));

    // Once the person chooses, the choice counts and is written.
    ASSERT_TRUE(plat::ui::user::click(item(IDC_AUTOMATIC)));
    EXPECT_EQ(m_view->HasChanges(), 1);
    // Choosing Automatic settles only that key and drops the addresses. Apipa_Select is still
    // missing because its box was not touched and its value is still -1.
    EXPECT_EQ(requestKeys(), (std::vector<std::string>{"Acquiring_Select", "IpAddlessPrint_Select"}));
    EXPECT_EQ(request()[kAcquiringKey], "Auto");
}

TEST_F(IpAddressPage, PageCheckAndTheHeldDataOfRunMode4)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), 1);
    // This one key decides whether the page is offered in the normal run mode.
    held().erase(kAcquiringKey);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), -8000);
    // A code the controller has no case for.
    EXPECT_EQ(m_ctrl->CallFunction(99, 0), -9995);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakesPartInBatch, 0), 1);
    // The run mode is handed over in Initialize, so the second half needs a new controller; the
    // first is deleted before the mode and the data change.
    m_ctrl.reset();

    // Run mode 4: the check passes without the key, and the first update shows the held data.
    m_host.commandLine.mode = runmode::Reserved4;
    // The mode is set both in the host's command line and in the block given to the page, so that
    // the two agree.
    m_block.nRunMode = runmode::Reserved4;
    held()[kAcquiringKey] = "Manual";
    held().erase("Setting/TcpIpCfg/IpV4/Ip");
    m_ctrl = std::make_unique<CIPAddress12ViewCtrl>();
    ASSERT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
    // The pointer from start() belonged to the deleted controller and must not be used again.
    m_view = m_ctrl->View();
    EXPECT_TRUE(checked(IDC_MANUAL));
    // The missing address key does not keep the other values from being shown.
    EXPECT_EQ(text(IDC_MASK), u"255.255.255.0");
    // Even with no keys at all the check passes in this mode, whereas one missing key gave -8000
    // above.
    held().clear();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), 1);
}

TEST_F(IpAddressPage, APrinterNotReachedAfterTheWriteClosesTheUtility)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Both results have to end the same way, so the box calls and the close count are reset for
    // each.
    for (int result : {pageview::NoAnswer, pageview::NotReady}) {
        m_host.box.calls.clear();
        m_host.closes = 0;
        EXPECT_EQ(m_view->ReportWriteError(result), 1);
        // Handles messages still in the queue before the counts are read, so that a posted close
        // is counted too.
        plat::win::pumpUntilIdle();
        ASSERT_EQ(m_host.box.calls.size(), 1u) << result;
        EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kWarning);
        EXPECT_EQ(m_host.box.calls[0].text,
                  u"The printer (RC-80T) could not be reached again after the settings were sent.\n"
                  u"Check the printer's network settings, then start the utility again.\n"
                  u"The utility will close now.\n");
        EXPECT_EQ(m_host.closes, 1) << result;
    }
    // Other failures: the framework's message, and the utility stays.
    m_host.box.calls.clear();
    m_host.closes = 0;
    m_view->ReportWriteError(-5000);
    // Needed here as well: without it a close still waiting in the queue would go unnoticed and
    // the 0 below would prove little.
    plat::win::pumpUntilIdle();
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].text, u"Failed to change settings.");
    EXPECT_EQ(m_host.closes, 0);
    // A result of 1 is no error: it comes back unchanged and adds no box, so the count stays at 1.
    EXPECT_EQ(m_view->ReportWriteError(1), 1);
    EXPECT_EQ(m_host.box.calls.size(), 1u);
}

}   // namespace
