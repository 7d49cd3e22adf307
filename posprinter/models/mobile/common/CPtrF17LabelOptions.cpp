/*
 * Reads the special font and its size when the options are constructed, registers both with the
 * family options, and adds the special font page behind the common setup pages.
 */
#include "posprinter/models/mobile/common/CPtrF17LabelOptions.h"

#include "platform/ui/Afx.h"
#include "printerkit/setup/CPtrModelPages.h"

namespace posprinter {

namespace {

constexpr LONG kUserFont = 35, kUserFontSize = 36;
constexpr char kUserFontName[] = "OptionUserFont", kUserFontSizeName[] = "OptionUserFontSize";

}   // namespace

// The base is constructed before the members, so ReadFamilyOption can already be called in their
// initialisers.
CPtrF17LabelOptions::CPtrF17LabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder)
    : CPtrFamilyOptions(deviceKey, propertyHolder), m_userFont(ReadFamilyOption(kUserFontName, -1)),
      m_userFontSize(ReadFamilyOption(kUserFontSizeName, -1))
{
    AddFamilyOption(kUserFont, kUserFontName, m_userFont);
    AddFamilyOption(kUserFontSize, kUserFontSizeName, m_userFontSize);
}

std::unique_ptr<CPropertyPage> CPtrF17LabelOptions::CreateUserFontPage()
{
    return std::make_unique<CPtrF17LabelUserFontPage>(PropertyHolder(), this);
}

void CPtrF17LabelOptions::CreateSetupPages()
{
    // CPtrOptions is named directly, so an override in CPtrFamilyOptions would not run here.
    CPtrOptions::CreateSetupPages();
    AppendSetupPage(SetupPageKind::SpecialFont, CreateUserFontPage());
}

}   // namespace posprinter
