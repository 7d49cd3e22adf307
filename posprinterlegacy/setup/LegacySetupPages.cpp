#include "posprinterlegacy/setup/LegacySetupPages.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrColorBitmapPage.h"
#include "printerkit/setup/CPtrDefaultValuePage.h"
#include "printerkit/setup/CPtrOptionPage.h"
#include "printerkit/setup/CPtrPaperWidthPage.h"
#include "printerkit/setup/CPtrSlipPage.h"
#include "printerkit/setup/SetupResources.h"
#include "posshared/COposMisc.h"
#include "posshared/COposRegistry.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace printerkit;
using namespace printerkit::setup;

namespace {

constexpr LONG kOptionFirmVersion = 4, kOptionLogFile = 1000;
const char16_t kLogFileName[] = u"POSPrinter.log";
// The printer state's log folder below CommonAppData.
const char kLogFolder[] = "PrinterServiceL/Log";

}   // namespace

BOOL CPtrGeneralPageL::OnInitDialog()
{
    const BOOL shown = CPtrGeneralPage::OnInitDialog();
    if (m_device.number(pid::InfoKind) != 0) {
        LONG v = -1;
        m_options->GetOption(kOptionFirmVersion, &v);
        enableItem(*this, IDC_FIRM_VERSION, true);
        checkItem(*this, IDC_FIRM_VERSION, v == 1);
    } else {
        checkItem(*this, IDC_FIRM_VERSION, false);
        enableItem(*this, IDC_FIRM_VERSION, false);
    }
    SetModified(FALSE);
    return shown;
}

std::u16string CPtrLogPageL::DefaultLogFile()
{
    posshared::COposRegistry reg;
    std::string folder;
    std::u16string path;
    if (reg.OpenKey("\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", "", 0) == posshared::kRegOk &&
        reg.QueryString("TemporaryDir", folder) == posshared::kRegOk && !folder.empty() &&
        posshared::COposMisc::IsValidFolderPath(folder))
        path = plat::decode(CP_ACP, folder);
    else
        path = plat::ui::drivePathOfMachine(
                   plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), kLogFolder))
                   .value_or(u"C:");
    if (path.empty() || path.back() != u'\\') path += u'\\';
    return path + kLogFileName;
}

BOOL CPtrLogPageL::OnInitDialog()
{
    const BOOL shown = CPtrLogPage::OnInitDialog();
    std::u16string path;
    if (m_options) m_options->GetOptionString(kOptionLogFile, path);
    if (path.empty()) setItemText(*this, IDC_LOG_FILE, DefaultLogFile());
    SetModified(FALSE);
    return shown;
}

void CPtrBitmapPageL::StartLogoTool()
{
    // No program path of the key is taken: the tool beside the module, by port.
    StartLogoToolByPort();
}

bool CPtrBitmapPageL::PortStartsTool(const std::string& port) const
{
    const std::string prefix = port.substr(0, 3);
    return prefix == "COM" || prefix == "LPT" || prefix == "USB" || prefix == "NET" || prefix == "WIR";
}

std::unique_ptr<CPropertyPage> CreateSetupPage(SetupPageKind kind, const std::u16string& deviceKey,
                                               CPtrBaseProperty** holder, CPtrBaseOptions* options,
                                               const std::string& toolFolder)
{
    switch (kind) {
    case SetupPageKind::General: return std::make_unique<CPtrGeneralPageL>(holder, options);
    case SetupPageKind::PaperWidth: return std::make_unique<CPtrPaperWidthPage>(holder, options);
    case SetupPageKind::Slip: return std::make_unique<CPtrSlipPage>(holder, options);
    case SetupPageKind::Bitmap:
        if (toolFolder.empty()) return std::make_unique<CPtrBitmapPageL>(deviceKey, holder, options);
        return std::make_unique<CPtrBitmapPageL>(deviceKey, holder, options, toolFolder);
    case SetupPageKind::ColorBitmap: return std::make_unique<CPtrColorBitmapPage>(holder, options);
    case SetupPageKind::Log: return std::make_unique<CPtrLogPageL>(options);
    case SetupPageKind::Option: return std::make_unique<CPtrOptionPage>(options);
    case SetupPageKind::DefaultValue: return std::make_unique<CPtrDefaultValuePage>(deviceKey, holder, options);
    default: break;   // no Default Property page, no family pages
    }
    return nullptr;
}

}   // namespace posprinterlegacy
