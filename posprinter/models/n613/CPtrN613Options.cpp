#include "posprinter/models/n613/CPtrN613Options.h"

#include "platform/opos/OposConstants.h"
#include "platform/ui/Afx.h"
#include "posprinter/setup/CPtrModelPages.h"

namespace posprinter {

namespace {

constexpr LONG kGBMode = 35, kDontSet = 36, kSetting = 37;
constexpr LONG kMultiByteBidirectional = 0x80011;
constexpr LONG kReceipt = 0;

}   // namespace

CPtrN613MltOptions::CPtrN613MltOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrOptions(deviceKey, propertyHolder), m_gbMode(ReadFamilyOption("OptionGBMode", -1))
{}

LONG CPtrN613MltOptions::GetOption(LONG id, LONG* value)
{
    if (id != kGBMode) return CPtrOptions::GetOption(id, value);
    if (value) *value = m_gbMode;
    return 0;
}

LONG CPtrN613MltOptions::SetOption(LONG id, LONG value, LONG persist)
{
    if (id != kGBMode) return CPtrOptions::SetOption(id, value, persist);
    return WriteFamilyOption("OptionGBMode", m_gbMode, value, persist);
}

LONG CPtrN613MltOptions::GetOptionName(LONG id, std::u16string& name)
{
    if (id != kGBMode) return CPtrOptions::GetOptionName(id, name);
    name = u"OptionGBMode";
    return 0;
}

void CPtrN613MltOptions::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    if (KanjiPrinter())
        AppendSetupPage(SetupPageKind::GBMode, std::make_unique<CPtrN613GBModePage>(PropertyHolder(), this));
}

CPtrN613MltBMOptions::CPtrN613MltBMOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrN613MltOptions(deviceKey, propertyHolder),
      m_dontSet(ReadFamilyOption("OptionDontSetMultiCharPrint", 1)),
      m_setting(ReadFamilyOption("OptionMultiCharPrintSetting", 0))
{
    // The receipt prints multi-byte characters in the chosen direction unless the service is told
    // to leave it alone.
    CPtrBaseProperty* p = propertyHolder ? *propertyHolder : nullptr;
    if (p && m_dontSet == 0 && (m_setting == 0 || m_setting == 1))
        p->SetPropertyNumber(kMultiByteBidirectional, m_setting == 1 ? 1 : 0, kReceipt, 1);
}

LONG CPtrN613MltBMOptions::GetOption(LONG id, LONG* value)
{
    if (id != kDontSet && id != kSetting) return CPtrN613MltOptions::GetOption(id, value);
    if (value) *value = id == kDontSet ? m_dontSet : m_setting;
    return 0;
}

LONG CPtrN613MltBMOptions::SetOption(LONG id, LONG value, LONG persist)
{
    if (id == kDontSet) return WriteFamilyOption("OptionDontSetMultiCharPrint", m_dontSet, value, persist);
    if (id == kSetting) return WriteFamilyOption("OptionMultiCharPrintSetting", m_setting, value, persist);
    return CPtrN613MltOptions::SetOption(id, value, persist);
}

LONG CPtrN613MltBMOptions::GetOptionName(LONG id, std::u16string& name)
{
    if (id == kDontSet || id == kSetting) {
        name = id == kDontSet ? u"OptionDontSetMultiCharPrint" : u"OptionMultiCharPrintSetting";
        return 0;
    }
    return CPtrN613MltOptions::GetOptionName(id, name);
}

void CPtrN613MltBMOptions::CreateSetupPages()
{
    CPtrN613MltOptions::CreateSetupPages();
    if (KanjiPrinter())
        AppendSetupPage(SetupPageKind::MultiByteCharacterPrint,
                        std::make_unique<CPtrN613MultiByteCharacterPrintPage>(PropertyHolder(), this));
}

}   // namespace posprinter
