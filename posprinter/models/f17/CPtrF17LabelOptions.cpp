#include "posprinter/models/f17/CPtrF17LabelOptions.h"

#include "platform/ui/Afx.h"
#include "posprinter/setup/CPtrModelPages.h"

namespace posprinter {

namespace {

constexpr LONG kUserFont = 35, kUserFontSize = 36;

}   // namespace

CPtrF17LabelOptions::CPtrF17LabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrOptions(deviceKey, propertyHolder), m_userFont(ReadFamilyOption("OptionUserFont", -1)),
      m_userFontSize(ReadFamilyOption("OptionUserFontSize", -1))
{}

LONG CPtrF17LabelOptions::GetOption(LONG id, LONG* value)
{
    if (id != kUserFont && id != kUserFontSize) return CPtrOptions::GetOption(id, value);
    if (value) *value = id == kUserFont ? m_userFont : m_userFontSize;
    return 0;
}

LONG CPtrF17LabelOptions::SetOption(LONG id, LONG value, LONG persist)
{
    if (id == kUserFont) return WriteFamilyOption("OptionUserFont", m_userFont, value, persist);
    if (id == kUserFontSize) return WriteFamilyOption("OptionUserFontSize", m_userFontSize, value, persist);
    return CPtrOptions::SetOption(id, value, persist);
}

LONG CPtrF17LabelOptions::GetOptionName(LONG id, std::u16string& name)
{
    if (id == kUserFont || id == kUserFontSize) {
        name = id == kUserFont ? u"OptionUserFont" : u"OptionUserFontSize";
        return 0;
    }
    return CPtrOptions::GetOptionName(id, name);
}

std::unique_ptr<CPropertyPage> CPtrF17LabelOptions::CreateUserFontPage()
{
    return std::make_unique<CPtrF17LabelUserFontPage>(PropertyHolder(), this);
}

void CPtrF17LabelOptions::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    AppendSetupPage(SetupPageKind::SpecialFont, CreateUserFontPage());
}

}   // namespace posprinter
