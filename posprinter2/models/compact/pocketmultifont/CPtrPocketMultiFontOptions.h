// The multi-font compact family's options: the compact options with 0x40026 from "OptionCutterCmdType".
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketOptions.h"

namespace posprinter2 {

// The multi-font compact family's: Pocket2's table, 0x40026 from "OptionCutterCmdType" included.
class CPtrPocketMultiFontOptions : public CPtrPocketOptions {
public:
    CPtrPocketMultiFontOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrPocketMultiFontOptions() override;
};

}   // namespace posprinter2
