/*
 * Supplies the family's own page when the DefaultProperty kind is asked for and leaves all other
 * kinds to CPtrOptions.
 */
#include "posprinter/models/mobile/f47/CPtrF47Options.h"

#include "platform/ui/Afx.h"
#include "printerkit/setup/CPtrF47PrintingPropertiesPage.h"

namespace posprinter {

std::unique_ptr<CPropertyPage> CPtrF47Options::CreateSetupPage(SetupPageKind kind)
{
    if (kind == SetupPageKind::DefaultProperty)
        return std::make_unique<CPtrF47PrintingPropertiesPage>(PropertyHolder(), this);
    return CPtrOptions::CreateSetupPage(kind);
}

}   // namespace posprinter
