// The liner-free family's bitmap factory: BMP pictures only (114 with 207 otherwise), always built
// in the direct print form (never downloaded or stored in the printer, whatever the station's
// bitmap flags offer). In paper-width mode 5 with a width adjustment the receipt's full line width
// (0x4003C) is written with its own value before the build and with the station's line width
// after it.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/factories/CPtrBitmapCreator.h"

#include <string>

namespace posprinter {

class CPtrV13LinerFreeBitmapCreator : public CPtrBitmapCreator {
public:
    using CPtrBitmapCreator::CPtrBitmapCreator;
    ~CPtrV13LinerFreeBitmapCreator() override;

    LONG CreateFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName, LONG width,
                        LONG alignment, LONG freeDownload, LONG freeNv, LONG nvKey, LONG speed) override;
    LONG CreateFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& data, LONG type,
                          LONG width, LONG alignment, LONG speed) override;

private:
    // The adjusted width held around a build.
    class WidthHold;
};

}   // namespace posprinter
