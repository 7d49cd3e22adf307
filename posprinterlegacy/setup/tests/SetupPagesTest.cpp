// This service's setup sheet headless, on a store with the test family's values and the device key
// of a fresh machine root: the sheet's pages, the rows where this service differs from the kit's
// pages, and the Bitmap page's start of LogoTool (its starts.log line).
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "posprinterlegacy/setup/LegacySetupPages.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrColorBitmapPage.h"
#include "printerkit/setup/tests/SetupPageRoot.h"
#include "printerkit/setup/CPtrSlipPage.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace printerkit::setup;
using printerkit::SetupPageKind;
namespace user = plat::ui::user;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
const std::u16string kDevice = u"POSPrinter\\L1";

class LegacySetup : public printerkit::testing::SetupPageRoot<kKey> {
protected:
    void SetUp() override
    {
        SetupPageRoot::SetUp();
        text(u"DeviceName", u"QV-C943");
        text(u"Port", u"COM1");
        store = std::make_unique<posprinterlegacy::CPtrCommonProperty>(nullptr);
        holder = store.get();
        // The test family's maker values.
        store->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
        store->SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
        store->SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        store.reset();
        SetupPageRoot::TearDown();
    }
    std::unique_ptr<posprinterlegacy::CPtrOptions> options()
    {
        return std::make_unique<posprinterlegacy::CPtrOptions>(kDevice, &holder);
    }
    std::unique_ptr<CPropertyPage> page(SetupPageKind kind, posprinterlegacy::CPtrOptions& o,
                                        const std::string& toolFolder = {})
    {
        return posprinterlegacy::CreateSetupPage(kind, kDevice, &holder, &o, toolFolder);
    }

    std::unique_ptr<posprinterlegacy::CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
};

// The sheet holds the pages whose conditions hold, never a Default Property page.
TEST_F(LegacySetup, TheSheetsPages)
{
    store->SetPropertyNumber(stid::Paper, 0x11, 0, 1);   // a paper width and normal paper
    store->SetPropertyNumber(8544, 1, 1, 1);         // CapSlpPresent
    store->SetPropertyNumber(stid::Bitmap, 0x218, 0, 1);  // download, NVRAM, the logo tool
    store->SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    store->SetPropertyNumber(8527, 1, 0, 1);         // what adds the kit's Default Property page
    number(u"Option1", 0);
    auto o = options();
    o->CreateSetupPages();
    const std::vector<SetupPageKind> all = {SetupPageKind::General, SetupPageKind::PaperWidth, SetupPageKind::Slip,
                                            SetupPageKind::Bitmap,  SetupPageKind::ColorBitmap, SetupPageKind::Log,
                                            SetupPageKind::Option,  SetupPageKind::DefaultValue};
    EXPECT_EQ(o->SetupPageKinds(), all);
    ASSERT_NE(o->SetupSheet(), nullptr);
    EXPECT_EQ(o->SetupSheet()->GetPageCount(), 8);
    o->DestroySetupPages();

    // The test family's receipt alone, no custom option: General and Status Log.
    dropValue(u"Option1");
    store = std::make_unique<posprinterlegacy::CPtrCommonProperty>(nullptr);
    holder = store.get();
    store->SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    auto plain = options();
    plain->CreateSetupPages();
    EXPECT_EQ(plain->SetupPageKinds(), (std::vector<SetupPageKind>{SetupPageKind::General, SetupPageKind::Log}));
}

// General: 0x10004 1 checks "Homogenize Error Codes" and greys it, and OK leaves option 1 unwritten;
// the firmware box follows option 4 whenever 0x10000 is non-zero.
TEST_F(LegacySetup, GeneralPage)
{
    struct Row {
        LONG homogenized, infoKind;
        std::optional<DWORD> firmStored;
        bool errorEnabled, firmEnabled;
        std::optional<DWORD> error, firm;
        const char* source;
    } rows[] = {
        {1, 0, std::nullopt, false, false, std::nullopt, std::nullopt, "homogenized: greyed and checked, nothing"},
        {0, 0, std::nullopt, true, false, 0u, std::nullopt, "no version report: firmware box greyed"},
        {0, 3, 1u, true, true, 0u, 1u, "report kind 3: the box shows option 4"},
        {0, 7, std::nullopt, true, true, 0u, 0u, "any other kind: enabled, unchecked"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        text(u"Port", u"COM1");
        if (r.firmStored) number(u"OptionFirmVersion", *r.firmStored);
        store->SetPropertyNumber(pid::ClearBufferOnError, r.homogenized, -1, 1);
        store->SetPropertyNumber(pid::InfoKind, r.infoKind, -1, 1);
        auto o = options();
        auto p = page(SetupPageKind::General, *o);
        run(*p, [&](HWND sheet) {
            EXPECT_EQ(enabled(*p, IDC_ERROR_CODES), r.errorEnabled);
            if (r.homogenized == 1) {
                EXPECT_TRUE(checked(*p, IDC_ERROR_CODES));
            }
            EXPECT_EQ(enabled(*p, IDC_FIRM_VERSION), r.firmEnabled);
            EXPECT_EQ(checked(*p, IDC_FIRM_VERSION), r.firmStored == 1u);
            user::click(GetDlgItem(sheet, IDOK));
        });
        EXPECT_EQ(stored(u"OptionError"), r.error);
        EXPECT_EQ(stored(u"OptionFirmVersion"), r.firm);
        EXPECT_EQ(stored(u"OptionPrintTimeout"), 45u);
    }
}

// A slip without removal length (0x4002C 0) greys 3005 and OK leaves option 8 as it was.
TEST_F(LegacySetup, SlipWithoutRemovalLength)
{
    store->SetPropertyNumber(8544, 1, 1, 1);
    store->SetPropertyNumber(stid::Else, 0, 1, 1);
    auto o = options();
    auto p = page(SetupPageKind::Slip, *o);
    run(*p, [&](HWND sheet) {
        EXPECT_FALSE(enabled(*p, IDC_REMOVE_LEN));
        user::click(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(stored(u"OptionRemoveLen"), std::nullopt);
}

// The Status Log page: log type 0 greys the file and size; the default file is the service's log
// folder's "POSPrinter.log", also from a current folder longer than 128 characters; "TemporaryDir"
// of the kit key comes first.
TEST_F(LegacySetup, StatusLogPage)
{
    const std::string deep = at(std::string(140, 'd'));
    ASSERT_TRUE(plat::createDirectories(deep));
    // The current folder is the deep one while the pages are shown, and the old one again after.
    struct CurrentFolder {
        char before[4096] = {};
        bool moved = false;
        ~CurrentFolder()
        {
            if (moved) {
                EXPECT_EQ(chdir(before), 0);
            }
        }
    } current;
    ASSERT_NE(getcwd(current.before, sizeof current.before), nullptr);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    current.moved = true;
    number(u"OptionLogType", 0);
    const std::u16string logFolderFile = u"C:\\ProgramData\\PrinterServiceL\\Log\\POSPrinter.log";
    for (const char16_t* temporary : {static_cast<const char16_t*>(nullptr), u"C:\\Temp"}) {
        SCOPED_TRACE(temporary ? "TemporaryDir" : "no TemporaryDir");
        dropValue(u"OptionLogFile");
        if (temporary) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE,
                                         u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0",
                                         u"TemporaryDir", temporary),
                      ERROR_SUCCESS);
        }
        auto o = options();
        auto p = page(SetupPageKind::Log, *o);
        run(*p, [&](HWND sheet) {
            EXPECT_FALSE(checked(*p, IDC_LOG_ERROR));
            EXPECT_FALSE(checked(*p, IDC_LOG_OFFLINE));
            EXPECT_FALSE(enabled(*p, IDC_LOG_FILE));
            EXPECT_FALSE(enabled(*p, IDC_LOG_MAX));
            EXPECT_EQ(plat::win::windowText(item(*p, IDC_LOG_FILE)),
                      temporary ? u"C:\\Temp\\POSPrinter.log" : logFolderFile);
            user::click(GetDlgItem(sheet, IDOK));
        });
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"OptionLogFile"),
                  temporary ? u"C:\\Temp\\POSPrinter.log" : logFolderFile);
        EXPECT_EQ(stored(u"OptionLogType"), 0u);
    }
}

// 0x123456 as primary colour shows "Black", as secondary "Red".
TEST_F(LegacySetup, ColourValuesOutsideTheLists)
{
    store->SetPropertyNumber(stid::Bitmap, 0x100, 0, 1);
    number(u"OptionBmpPraimary", 0x123456);
    number(u"OptionBmpCustom1", 0x123456);
    auto o = options();
    auto p = page(SetupPageKind::ColorBitmap, *o);
    run(*p, [&](HWND) {
        EXPECT_EQ(plat::win::windowText(item(*p, IDC_PRIMARY)), u"Black");
        EXPECT_EQ(plat::win::windowText(item(*p, IDC_SECONDARY)), u"Red");
    });
}

// The Bitmap page's button: LogoTool beside the module by port, each value its own argument; a
// serial port without "HandShake" says "Registry value not found." and starts nothing; a program
// path of the key is not taken.
class LogoToolStart : public LegacySetup {
protected:
    void SetUp() override
    {
        LegacySetup::SetUp();
        tools = std::make_unique<plat::testing::TempFolder>("logotool-l");
        ASSERT_NO_FATAL_FAILURE(printerkit::testing::copyLogoTool(tools->path()));
        store->SetPropertyNumber(stid::Bitmap, 0x200, 0, 1);
        store->SetPropertyNumber(pid::NvGraphics, 262144, -1, 1);
        store->SetPropertyNumber(pid::ModelId, 99, -1, 1);
    }
    // Presses the button; the record's new line ("" when nothing started) and the messages.
    std::string press(std::vector<std::u16string>& messages)
    {
        plat::ui::clearMessageBoxes();
        const std::string log = printerkit::testing::logoToolStarts();
        const std::string before = plat::readFile(log).value_or("");
        auto o = options();
        auto p = page(SetupPageKind::Bitmap, *o, tools->path());
        bool started = false;
        run(*p, [&](HWND) {
            EXPECT_TRUE(enabled(*p, IDC_LOGOTOOL));
            user::click(item(*p, IDC_LOGOTOOL));
            started = plat::ui::messageBoxes().empty();
        });
        messages.clear();
        for (const auto& b : plat::ui::messageBoxes()) messages.push_back(b.text);
        if (!started) return "";
        // The tool writes its line and exits; the record is read once it holds a new line.
        std::string after;
        for (int i = 0; i < 1000 && (after = plat::readFile(log).value_or("")).find('\n', before.size()) ==
                                        std::string::npos;
             ++i)
            Sleep(10);
        if (after.size() <= before.size()) return "";
        std::string line = after.substr(before.size());
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    std::unique_ptr<plat::testing::TempFolder> tools;
};

TEST_F(LogoToolStart, ArgumentsByPort)
{
    struct Row {
        const char16_t* port;
        bool handShake;
        const char* line;
        const char16_t* message;
        const char* source;
    } rows[] = {
        {u"com1", true, "262144 99 QV-C943 COM1 9600 8 0 0 1", nullptr, "serial: the five numbers"},
        {u"COM1", false, "", u"Registry value not found.", "no HandShake: nothing started"},
        {u"NET:127.0.0.1:9100", true, "262144 99 QV-C943 NET:127.0.0.1:9100", nullptr, "network port"},
        {u"QVPORT3", true, "", u"Registry value invalid.", "another service's port kind"},
    };
    text(u"LogoToolPath", u"\\TALVO\\LogoTool.exe");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        text(u"Port", r.port);
        number(u"Baudrate", 9600);
        number(u"BitLength", 8);
        number(u"Parity", 0);
        number(u"Stop", 0);
        if (r.handShake)
            number(u"HandShake", 1);
        else
            dropValue(u"HandShake");
        std::vector<std::u16string> messages;
        EXPECT_EQ(press(messages), r.line);
        EXPECT_EQ(messages, r.message ? std::vector<std::u16string>{r.message} : std::vector<std::u16string>{});
    }
}

}   // namespace
