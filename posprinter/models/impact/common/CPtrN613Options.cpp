#include "posprinter/models/impact/common/CPtrN613Options.h"

#include "platform/opos/OposConstants.h"
#include "platform/ui/Afx.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "printerkit/setup/CPtrModelPages.h"

namespace posprinter {

namespace {

constexpr LONG kGBMode = 35, kDontSet = 36, kSetting = 37;
constexpr LONG kReceipt = 0;
constexpr char kGBModeName[] = "OptionGBMode", kDontSetName[] = "OptionDontSetMultiCharPrint",
               kSettingName[] = "OptionMultiCharPrintSetting";

}   // namespace

CPtrN613MltOptions::CPtrN613MltOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrFamilyOptions(deviceKey, propertyHolder), m_gbMode(ReadFamilyOption(kGBModeName, -1))
{
    AddFamilyOption(kGBMode, kGBModeName, m_gbMode);
}

void CPtrN613MltOptions::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    if (KanjiPrinter())
        AppendSetupPage(SetupPageKind::GBMode, std::make_unique<CPtrN613GBModePage>(PropertyHolder(), this));
}

CPtrN613MltBMOptions::CPtrN613MltBMOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrN613MltOptions(deviceKey, propertyHolder), m_dontSet(ReadFamilyOption(kDontSetName, 1)),
      m_setting(ReadFamilyOption(kSettingName, 0))
{
    AddFamilyOption(kDontSet, kDontSetName, m_dontSet);
    AddFamilyOption(kSetting, kSettingName, m_setting);
    // The receipt prints multi-byte characters in the chosen direction unless the service is told
    // to leave it alone.
    CPtrBaseProperty* p = propertyHolder ? *propertyHolder : nullptr;
    if (p && m_dontSet == 0 && (m_setting == 0 || m_setting == 1))
        p->SetPropertyNumber(impactid::PaperKind, m_setting == 1 ? 1 : 0, kReceipt, 1);
}

void CPtrN613MltBMOptions::CreateSetupPages()
{
    CPtrN613MltOptions::CreateSetupPages();
    if (KanjiPrinter())
        AppendSetupPage(SetupPageKind::MultiByteCharacterPrint,
                        std::make_unique<CPtrN613MultiByteCharacterPrintPage>(PropertyHolder(), this));
}

}   // namespace posprinter
