// The image bookkeeping of a control with one registered download bitmap on the receipt (number
// 1, its bytes "GS * image") and no NV image.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/DeviceSetup.h"

namespace printerkit::testing {

class OneDownloadImage : public StoredImages {
public:
    LONG NvImageCount() override { return 0; }
    LONG NvImageKey(LONG) override { return 0; }
    LONG NvImageBytes(LONG, CStringEx&) override { return plat::opos::OPOS_E_ILLEGAL; }
    void RemoveNvImage(LONG) override {}
    LONG BitmapKind(LONG station, LONG number) override { return station == 0 && number == 1 ? 0x08 : 0; }
    LONG BitmapDownloadBytes(LONG, LONG, CStringEx& bytes) override
    {
        bytes = CStringEx("GS * image", 10);
        return plat::opos::OPOS_SUCCESS;
    }
};

}   // namespace printerkit::testing
