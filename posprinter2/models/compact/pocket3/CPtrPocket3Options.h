// The Pocket3 family's options: the compact options with its cut-command source.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketOptions.h"

namespace posprinter2 {

class CPtrPocket3Options : public CPtrPocketOptions {
public:
    CPtrPocket3Options(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrPocket3Options() override;
};

}   // namespace posprinter2
