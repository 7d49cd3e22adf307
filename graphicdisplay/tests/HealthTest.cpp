// CheckHealth's three levels, the interactive dialog driven as a person would through the modal
// handler, and the statistics and firmware methods, on device core B's double.
#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/tests/ServiceFixture.h"

#include "platform/com/Bstr.h"
#include "platform/ui/Afx.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

namespace {

using namespace disptest;
namespace user = plat::ui::user;

constexpr LONG kInterCharacterWait = 5012;

class Health : public ServiceFixture {
protected:
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        ServiceFixture::TearDown();
    }
    void ready(const Values& more = {})
    {
        ASSERT_EQ(open(more), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        ASSERT_EQ(enable(), 0) << ext();
        m_fake->clearWrites();
    }
    std::u16string text(LONG index)
    {
        BSTR b = so->GetPropertyString(index);
        std::u16string t(plat::com::bstrView(b));
        SysFreeString(b);
        return t;
    }
    static HWND item(HWND dialog, int id) { return plat::ui::find::control(dialog, id); }
};

TEST_F(Health, InternalAndExternalLevels)
{
    ready({{u"DeviceColumns", DWORD{20}}});
    so->m_property->SetString(PIDX_DeviceName, u"RC-80T front display");
    EXPECT_EQ(so->CheckHealth(4), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), 300001);

    EXPECT_EQ(so->CheckHealth(1), OPOS_SUCCESS) << ext();
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Internal HCheck: Complete");

    // The test text is plain text whatever BinaryConversion says, which is kept; the name line is
    // cut to the display's columns.
    so->SetPropertyNumber(PIDX_BinaryConversion, 1);
    EXPECT_EQ(so->CheckHealth(2), OPOS_SUCCESS) << ext();
    EXPECT_EQ(text(PIDX_CheckHealthText), u"External HCheck: Complete");
    EXPECT_EQ(so->GetPropertyNumber(PIDX_BinaryConversion), 1);
    EXPECT_TRUE(wrote("External HCheck!!"));
    EXPECT_TRUE(wrote("DeviceName=RC-80T fr"));
    EXPECT_FALSE(wrote("DeviceName=RC-80T fro"));

    // A teletype in a window keeps the display busy: nothing is shown.
    so->SetPropertyNumber(kInterCharacterWait, 100);
    ASSERT_EQ(rc(), 0);
    m_fake->clearWrites();
    EXPECT_EQ(so->CheckHealth(1), OPOS_E_BUSY);
    EXPECT_EQ(so->CheckHealth(2), OPOS_E_BUSY);
    EXPECT_FALSE(wrote("External HCheck!!"));
}

// The internal check's result is the display's answer, not always success: a printer that takes
// never reports the block sent fails it, its 106 given as 111.
TEST_F(Health, InternalLevelReportsAFailedSend)
{
    ready();
    m_fake->queueSendKinds({});
    EXPECT_EQ(so->CheckHealth(1), OPOS_E_FAILURE);
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Internal HCheck: Complete");
}

TEST_F(Health, InteractiveDialog)
{
    ready();
    so->m_property->SetString(PIDX_DeviceName, u"RC-80T front display");
    std::u16string caption;
    // Closed without Start.
    plat::ui::setModalHandler([&](HWND d) {
        caption = plat::win::windowText(d);
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_SUCCESS);
    EXPECT_EQ(caption, u"LineDisplay CheckHealthInteractive");
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Interactive HCheck: Canceled");
    EXPECT_FALSE(wrote("Interactive HCheck!!"));

    // Start twice keeps the dialog open; Close reports the last test.
    int starts = 0;
    plat::ui::setModalHandler([&](HWND d) {
        user::click(item(d, IDOK));
        if (IsWindow(d)) ++starts;
        user::click(item(d, IDOK));
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_SUCCESS) << ext();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Interactive HCheck: Complete");
    EXPECT_TRUE(wrote("Interactive HCheck!!"));
    EXPECT_TRUE(wrote("DeviceName=RC-80T front display"));
}

TEST_F(Health, StatisticsAndFirmware)
{
    ASSERT_EQ(open(), 0);
    BSTR buffer = plat::com::allocBstr(u"");
    EXPECT_EQ(so->RetrieveStatistics(&buffer), OPOS_E_NOTCLAIMED);
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    EXPECT_EQ(so->RetrieveStatistics(&buffer), OPOS_SUCCESS) << ext();
    EXPECT_NE(std::u16string(plat::com::bstrView(buffer)), u"");
    SysFreeString(buffer);
    EXPECT_EQ(so->ResetStatistics(""), OPOS_SUCCESS) << ext();
    LONG result = -1;
    EXPECT_EQ(so->CompareFirmwareVersion("fw.bin", &result), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(so->UpdateFirmware("fw.bin"), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    ASSERT_EQ(so->Close(), 0);

    // Reported but not updatable: only RetrieveStatistics is let through.
    ASSERT_EQ(open({{u"CapUpdateStatistics", DWORD{0}}}), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    ASSERT_EQ(enable(), 0);
    EXPECT_EQ(so->UpdateStatistics("a=1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(so->ResetStatistics(""), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    buffer = plat::com::allocBstr(u"");
    EXPECT_EQ(so->RetrieveStatistics(&buffer), OPOS_SUCCESS);
    SysFreeString(buffer);
}

}   // namespace
