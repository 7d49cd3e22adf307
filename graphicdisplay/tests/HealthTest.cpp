// CheckHealth's three levels, the interactive dialog driven as a person would through the modal
// handler, and the statistics and firmware methods, on device core B's double.
#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/tests/ServiceFixture.h"

#include "platform/base/Path.h"
#include "platform/com/Bstr.h"
#include "platform/ui/Afx.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "posshared/COposRegistry.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using namespace disptest;
namespace user = plat::ui::user;

// Index of the numeric property that the first test sets to 100 to make the display busy, so that
// health checks are refused.
constexpr LONG kInterCharacterWait = 5012;

class Health : public ServiceFixture {
protected:
    void TearDown() override
    {
        // The handlers are lambdas that capture locals of the test body by reference, and those
        // are gone by now. The handler is therefore taken out before the base class tears the
        // service down, so that no later dialog can call into dead variables.
        plat::ui::setModalHandler(nullptr);
        ServiceFixture::TearDown();
    }
    // Takes the service through open, claim and enable, in that order, with more as additional
    // registry values. A failed ASSERT here leaves this helper but not the calling test, which
    // then runs on and reports further failures; the first one is the one to read.
    void ready(const Values& more = {})
    {
        ASSERT_EQ(open(more), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        ASSERT_EQ(enable(), 0) << ext();
        // The enable may already have sent bytes. Clearing them means that a later wrote() speaks
        // of the test's own output.
        m_fake->clearWrites();
    }
    // The string property comes back as a BSTR that the caller must free, so its text is copied
    // out before the SysFreeString.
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
    // The levels in use are 1 internal, 2 external and 3 interactive. A 4 is refused with its own
    // extended code.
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
    // With 20 columns, "DeviceName=" takes 11 and leaves 9 for the name: "RC-80T fr". The next
    // check adds one more character and must not match, which proves that the cut falls exactly at
    // column 20.
    EXPECT_TRUE(wrote("DeviceName=RC-80T fr"));
    EXPECT_FALSE(wrote("DeviceName=RC-80T fro"));

    // A teletype in a window keeps the display busy: nothing is shown.
    so->SetPropertyNumber(kInterCharacterWait, 100);
    ASSERT_EQ(rc(), 0);
    // The external check above has already written its text. Without this clearing, the
    // EXPECT_FALSE at the end would find that old output and fail.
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
    // The text says Complete although the call returned a failure: it tells that the check was
    // run, while the return code alone carries the outcome.
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Internal HCheck: Complete");
}

TEST_F(Health, InteractiveDialog)
{
    ready();
    so->m_property->SetString(PIDX_DeviceName, u"RC-80T front display");
    std::u16string caption;
    // Closed without Start.
    plat::ui::setModalHandler([&](HWND d) {
        // The dialog's window exists only while the modal call runs, so the caption is copied here
        // and compared after CheckHealth has returned.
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
        // A plain OK button would end the dialog. The window still being there after the first
        // click shows that Start does not, and it is looked at once between the two clicks, hence
        // the count of 1.
        if (IsWindow(d)) ++starts;
        user::click(item(d, IDOK));
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_SUCCESS) << ext();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(text(PIDX_CheckHealthText), u"Interactive HCheck: Complete");
    EXPECT_TRUE(wrote("Interactive HCheck!!"));
    // This test sets no DeviceColumns of its own, and the whole 31-character line is expected
    // here, unlike in the external check with 20 columns.
    EXPECT_TRUE(wrote("DeviceName=RC-80T front display"));
}

TEST_F(Health, StatisticsAndFirmware)
{
    ASSERT_EQ(open(), 0);
    BSTR buffer = plat::com::allocBstr(u"");
    // The claim is checked before anything else about statistics. The buffer must survive this
    // refusal, as the same BSTR is passed again after the enable and freed just once.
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
    // Each part of this test closes the service first, so that the next open starts with its own
    // registry values and a fresh claim.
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
    ASSERT_EQ(so->Close(), 0);

    // Counters that cannot start at the claim (a file where their folder goes): the claim
    // succeeds, and all three methods are refused as not capable.
    const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "IoCoreB");
    ASSERT_TRUE(plat::createDirectories(folder));
    const std::string blocker = plat::joinPath(folder, "Statistics");
    // A folder of this name may be left from the earlier claims, and a file could not be written
    // in its place. It is removed with its content, so the blocker can take the name.
    std::filesystem::remove_all(blocker);
    ASSERT_TRUE(plat::writeFileAtomic(blocker, "not a folder"));
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->Claim(1000), 0) << ext();
    ASSERT_EQ(enable(), 0);
    buffer = plat::com::allocBstr(u"");
    EXPECT_EQ(so->RetrieveStatistics(&buffer), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    SysFreeString(buffer);
    EXPECT_EQ(so->ResetStatistics(""), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(so->UpdateStatistics("a=1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NO_CAPABILITY);
}

}   // namespace

namespace {

using namespace disptest;
namespace user = plat::ui::user;
using graphicdisplay::IDC_DISP_CHARSET;
using graphicdisplay::IDC_DISP_FIXED;
using graphicdisplay::IDC_DISP_LAYOUT;
using graphicdisplay::IDC_DISP_STANDARD;

// The settings dialog behind DirectIO -88127, driven through the modal handler.
class SettingDialog : public ServiceFixture {
protected:
    void TearDown() override
    {
        // As in the Health fixture, the handler refers to locals of show() and of the test and has
        // to go before the service does.
        plat::ui::setModalHandler(nullptr);
        ServiceFixture::TearDown();
    }
    static HWND item(HWND dialog, int id) { return plat::ui::find::control(dialog, id); }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // Reads a combo box's entries in their list order, which the tests compare as well as the
    // texts.
    static std::vector<std::u16string> entries(HWND dialog, int id)
    {
        std::vector<std::u16string> out;
        HWND box = item(dialog, id);
        const int n = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            const int length = static_cast<int>(SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            // CB_GETLBTEXTLEN leaves out the terminating null, but CB_GETLBTEXT writes it. The
            // buffer is one character longer for that reason and is cut back afterwards, so that
            // comparisons with literals hold.
            std::u16string t(static_cast<size_t>(length) + 1, u'\0');
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
            t.resize(static_cast<size_t>(length));
            out.push_back(t);
        }
        return out;
    }
    static std::u16string selected(HWND dialog, int id)
    {
        const int at = static_cast<int>(SendMessageW(item(dialog, id), CB_GETCURSEL, 0, 0));
        const auto all = entries(dialog, id);
        // CB_GETCURSEL gives -1 when nothing is selected. That becomes an empty text instead of an
        // index out of range.
        return at >= 0 && static_cast<size_t>(at) < all.size() ? all[static_cast<size_t>(at)] : u"";
    }
    // Shows the dialog for GD1 with these values in its key, driven by drive.
    void show(const Values& key, const std::function<void(HWND)>& drive)
    {
        // Tests call show() several times, so the service is opened on the first call and then
        // reused. The key is written after the open: the dialog has to read its values each time
        // it is shown.
        if (!so) {
            ASSERT_EQ(open(), 0);
        }
        // Values not named in key keep what earlier calls stored, and kAbsent takes a value away.
        // The later steps of the tests below build on both.
        writeKey(u"LineDisplay\\GD1", key);
        bool shown = false;
        plat::ui::setModalHandler([&](HWND d) {
            // Proves that the dialog came up. Without it, the checks inside drive would pass
            // unnoticed by not running.
            shown = true;
            drive(d);
        });
        LONG data = 1;
        EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), OPOS_SUCCESS);
        EXPECT_TRUE(shown);
    }
    DWORD stored(const char* name)
    {
        posshared::COposRegistry reg;
        // Stands for a key or value that is not there, so that a missing value can be told from a
        // stored 0.
        DWORD v = 0xFFFF;
        if (reg.OpenKey("\\ServiceOPOS", "LineDisplay\\GD1", 0) == posshared::kRegOk) reg.QueryDword(name, &v);
        return v;
    }
};

TEST_F(SettingDialog, AskedForThenShown)
{
    ASSERT_EQ(open(), 0);
    // With data 0 the call answers by setting data to 1. That 1 is what show() passes in to bring
    // the dialog up.
    LONG data = 0;
    EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(data, 1);
}

TEST_F(SettingDialog, StoredLayoutChoosesItsModeAndEntry)
{
    // One stored layout, the mode button it should check, the entry it should select and the
    // number of entries offered in that mode. The counts fit layouts 1 to 15 for fixed and 20 to
    // 31 for standard. 17 lies in neither range and, like an absent value, ends at 20.
    struct Row {
        Value layout;
        int mode;
        const char16_t* entry;
        size_t count;
    };
    const Row rows[] = {
        {DWORD{3}, IDC_DISP_FIXED, u"No.3, 2rows, 20columns, Text area:Center", 15},
        {kAbsent, IDC_DISP_STANDARD, u"No.20, 10rows, 33columns, Landscape", 12},
        {DWORD{17}, IDC_DISP_STANDARD, u"No.20, 10rows, 33columns, Landscape", 12},
        {DWORD{31}, IDC_DISP_STANDARD, u"No.31, 11rows, 20columns, Text area:Lower, 2 to 1, Portrait", 12},
    };
    for (const Row& r : rows) {
        show({{u"OptionDefaultDeviceLayout", r.layout}}, [&](HWND d) {
            EXPECT_TRUE(checked(d, r.mode));
            EXPECT_EQ(selected(d, IDC_DISP_LAYOUT), r.entry);
            EXPECT_EQ(entries(d, IDC_DISP_LAYOUT).size(), r.count);
            user::click(item(d, IDCANCEL));
        });
    }
    // Cancel writes nothing.
    EXPECT_EQ(stored("OptionDefaultDeviceLayout"), 31u);
}

TEST_F(SettingDialog, OkStoresTheChosenLayoutAndCharacterSet)
{
    show({{u"OptionDefaultDeviceLayout", DWORD{20}},
          {u"OptionDefaultCharacterSetList", std::u16string(u"437,932,1252")},
          {u"OptionDefaultCharacterSet", DWORD{932}}},
         [&](HWND d) {
             EXPECT_EQ(entries(d, IDC_DISP_CHARSET), (std::vector<std::u16string>{u"437", u"932", u"1252"}));
             EXPECT_EQ(selected(d, IDC_DISP_CHARSET), u"932");
             // The checked button clicked again leaves the list as it is.
             SendMessageW(item(d, IDC_DISP_LAYOUT), CB_SETCURSEL, 2, 0);
             user::click(item(d, IDC_DISP_STANDARD));
             // Index 2 of the standard list is layout 20 + 2 = 22. Had the click filled the list
             // again, this selection would have been lost.
             EXPECT_EQ(selected(d, IDC_DISP_LAYOUT), u"No.22, 9rows, 16columns, Text area:Right, Landscape");
             user::click(item(d, IDC_DISP_FIXED));
             // Changing the mode does fill the list anew and selects its first entry.
             EXPECT_EQ(selected(d, IDC_DISP_LAYOUT), u"No.1, 2rows, 20columns, Text area:Upper");
             user::click(item(d, IDOK));
         });
    EXPECT_EQ(stored("OptionDefaultDeviceLayout"), 1u);
    // OK stores the size that belongs to the layout along with its number: layout 1 has 2 rows of
    // 20 columns.
    EXPECT_EQ(stored("DeviceRows"), 2u);
    EXPECT_EQ(stored("DeviceColumns"), 20u);
    EXPECT_EQ(stored("OptionDefaultCharacterSet"), 932u);

    // No list of the dialog's own: the device's character sets are offered, the stored one chosen.
    for (const Value& own : {Value{kAbsent}, Value{std::u16string()}}) {
        show({{u"OptionDefaultCharacterSetList", own}}, [&](HWND d) {
            EXPECT_EQ(entries(d, IDC_DISP_CHARSET), (std::vector<std::u16string>{u"437", u"932", u"997"}));
            // 932 is what the OK above stored. The key written here does not name it.
            EXPECT_EQ(selected(d, IDC_DISP_CHARSET), u"932");
            user::click(item(d, IDOK));
        });
        EXPECT_EQ(stored("OptionDefaultCharacterSet"), 932u);
    }

    // No character sets at all: 0 is stored.
    show({{u"OptionDefaultCharacterSetList", kAbsent}, {u"CharacterSetList", kAbsent}}, [&](HWND d) {
        EXPECT_TRUE(entries(d, IDC_DISP_CHARSET).empty());
        user::click(item(d, IDOK));
    });
    // A 0 shows that the value was really written, as stored() would give 0xFFFF for a missing
    // one. The layout checked next is still the 1 chosen in the first dialog.
    EXPECT_EQ(stored("OptionDefaultCharacterSet"), 0u);
    EXPECT_EQ(stored("OptionDefaultDeviceLayout"), 1u);
}

}   // namespace

namespace {

using namespace disptest;

// A display hung on a printer whose connection it does not drive: the printer's state is the
// printer service's to initialise; until then the statistics methods answer 106/10019.
TEST_F(Health, StatisticsWhileTheSharedPrintersStateIsNotInitialised)
{
    ASSERT_EQ(openShared({{u"CapASB", DWORD{1}}}, {{u"PortOwner", DWORD{0}}}), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    // The status answer is scripted before the enable, so that it is ready for a request sent
    // while enabling.
    m_fake->script(kAsbRequest, kAsb, true);
    ASSERT_EQ(enable(), 0) << ext();
    BSTR buffer = plat::com::allocBstr(u"");
    EXPECT_EQ(so->RetrieveStatistics(&buffer), OPOS_E_ILLEGAL);
    // The result code is the same as for a missing capability, so the extended code is what tells
    // a caller that the state is not ready yet. Even RetrieveStatistics is refused here.
    EXPECT_EQ(ext(), OPOS_EX_NOT_READY);
    SysFreeString(buffer);
    EXPECT_EQ(so->ResetStatistics(""), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NOT_READY);
    EXPECT_EQ(so->UpdateStatistics("a=1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NOT_READY);
}

}   // namespace
