// The bitmap factory of the Y3k hybrid slip printers: the slip printers' rule, bitmaps on the
// slip always line by line and the other stations as the kit's factory chooses.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/slip/common/CPtrY8kTextParts.h"

namespace posprinter {

class CPtrY3kBitmapCreator : public CPtrY8k2BitmapCreator {
public:
    using CPtrY8k2BitmapCreator::CPtrY8k2BitmapCreator;
    ~CPtrY3kBitmapCreator() override;
};

}   // namespace posprinter
