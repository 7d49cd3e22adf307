// The receipt's station store of this service: the kit's station store for OPOS station 0. The
// printer has no slip, so the slip's sideways font (0x103FE), the endorsement values (0x103FF,
// 0x40423) and the rotated font index (0x203EE) are known and read 0; the strike-through limit
// 0x40424 is the receipt's own value.
#pragma once

#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinter2 {

class CPtrStCommonProperty : public printerkit::CPtrStCommonProperty {
public:
    CPtrStCommonProperty();

    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
};

}   // namespace posprinter2
