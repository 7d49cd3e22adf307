#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"

#include "platform/base/Strings.h"
#include "platform/ui/Afx.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter2 {

namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

struct RegistryOption {
    LONG id;
    const char* name;
};
constexpr RegistryOption kF172Options[] = {
    {pid::ModelId, "DeviceID"}, {stid::LineWidthMax, "OptionPaperIndex"},
    {stid::PaperLayoutSelectable, "OptionEnablePaperTab"}};

}   // namespace

CPtrF172Options::~CPtrF172Options() = default;
CPtrF172MultiFontOptions::~CPtrF172MultiFontOptions() = default;
CPtrF472Options::~CPtrF472Options() = default;
CPtrF472MultiFontOptions::~CPtrF472MultiFontOptions() = default;
CPtrF472PrintingPropertiesPage::~CPtrF472PrintingPropertiesPage() = default;
CPtrF472MultiFontPrintingPropertiesPage::~CPtrF472MultiFontPrintingPropertiesPage() = default;

std::unique_ptr<CPropertyPage> CPtrF472Options::CreateSetupPage(printerkit::SetupPageKind kind)
{
    if (kind == printerkit::SetupPageKind::DefaultProperty)
        return std::make_unique<CPtrF472PrintingPropertiesPage>(PropertyHolder(), this);
    return CPtrOptions::CreateSetupPage(kind);
}

std::unique_ptr<CPropertyPage> CPtrF472MultiFontOptions::CreateSetupPage(printerkit::SetupPageKind kind)
{
    if (kind == printerkit::SetupPageKind::DefaultProperty)
        return std::make_unique<CPtrF472MultiFontPrintingPropertiesPage>(PropertyHolder(), this);
    return CPtrOptions::CreateSetupPage(kind);
}

LONG CPtrF172Options::GetOption(LONG id, LONG* value)
{
    for (const RegistryOption& option : kF172Options) {
        if (option.id != id) continue;
        DWORD v = 0;
        posshared::COposRegistry reg;
        if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(DeviceKey()).c_str(), 0) != posshared::kRegOk ||
            reg.QueryDword(option.name, &v) != posshared::kRegOk)
            v = 0;
        if (value) *value = static_cast<LONG>(v);
        return 0;
    }
    return CPtrOptions::GetOption(id, value);
}

}   // namespace posprinter2
