/*
 * Answers option 35 from a member read once at construction and leaves other ids to the base. The
 * setup page reads the value through GetOption.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kOptions.h"

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kPageModePage.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "platform/opos/OposConstants.h"

namespace posprinterlegacy {

CPtrG9kOptions::CPtrG9kOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : CPtrOptions(deviceKey, propertyHolder), m_pageModeWidth(ReadFamilyOption(kPageModeWidthName, -1))
{}

LONG CPtrG9kOptions::GetOption(LONG id, LONG* value)
{
    if (id != OptionPageModeWidth) return CPtrOptions::GetOption(id, value);
    // A null value is accepted and still gives success.
    if (value) *value = m_pageModeWidth;
    return plat::opos::OPOS_SUCCESS;
}

LONG CPtrG9kOptions::SetOption(LONG id, LONG value, LONG persist)
{
    if (id != OptionPageModeWidth) return CPtrOptions::SetOption(id, value, persist);
    // Without persist only the member changes, so the value is lost with this object.
    if (!persist) {
        m_pageModeWidth = value;
        return plat::opos::OPOS_SUCCESS;
    }
    // The member is passed along with the new value, so that it changes only if the key was
    // written.
    return WriteFamilyOption(kPageModeWidthName, m_pageModeWidth, value, persist);
}

LONG CPtrG9kOptions::GetOptionName(LONG id, std::u16string& name)
{
    if (id != OptionPageModeWidth) return CPtrOptions::GetOptionName(id, name);
    name = u"OptionPageModeWidth";
    return plat::opos::OPOS_SUCCESS;
}

void CPtrG9kOptions::CreateSetupPages()
{
    CPtrOptions::CreateSetupPages();
    // Comes after the base's pages. The page keeps a plain pointer to these options, which
    // therefore have to outlive it.
    if (property(CPtrG9kProperty::PageModeWidthSelectable, 0) != 0)
        AppendSetupPage(printerkit::SetupPageKind::PageMode, std::make_unique<CPtrG9kPageModePage>(m_propertyHolder, this));
}

}   // namespace posprinterlegacy
