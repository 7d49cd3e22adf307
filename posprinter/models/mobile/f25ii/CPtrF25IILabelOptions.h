// The options of the F25II label models: those of the F17 label models, with the F25II page.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17LabelOptions.h"

namespace posprinter {

class CPtrF25IILabelOptions : public CPtrF17LabelOptions {
public:
    using CPtrF17LabelOptions::CPtrF17LabelOptions;

protected:
    std::unique_ptr<CPropertyPage> CreateUserFontPage() override;
};

}   // namespace posprinter
