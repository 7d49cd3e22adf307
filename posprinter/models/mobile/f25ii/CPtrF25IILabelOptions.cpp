/*
 * Supplies the label models' user font page, built on the property holder and this options object.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IILabelOptions.h"

#include "platform/ui/Afx.h"
#include "printerkit/setup/CPtrModelPages.h"

namespace posprinter {

std::unique_ptr<CPropertyPage> CPtrF25IILabelOptions::CreateUserFontPage()
{
    return std::make_unique<CPtrF25IILabelUserFontPage>(PropertyHolder(), this);
}

}   // namespace posprinter
