// The Pocket1 family's options: the compact options with its cut-command source.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketOptions.h"

namespace posprinter2 {

class CPtrPocket1Options : public CPtrPocketOptions {
public:
    CPtrPocket1Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrPocket1Options() override;
};

}   // namespace posprinter2
