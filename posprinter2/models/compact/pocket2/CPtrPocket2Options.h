// The Pocket2 family's options: the compact options with its cut-command source.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketOptions.h"

namespace posprinter2 {

class CPtrPocket2Options : public CPtrPocketOptions {
public:
    CPtrPocket2Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrPocket2Options() override;
};

}   // namespace posprinter2
