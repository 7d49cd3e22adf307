// The label family's device preparation on the enabling road (device core B's preparation
// thread): the claim's own steps of the family's control, the paper index from the printer's value
// 112 (asked while 0x4002A has bit 0), the initial settings with the response mode 2 and the
// panel setting, and CapRecMarkFeed read again from the paper layout, also after the printer
// came back from a reset.
#pragma once

#include "posprinter2/output/CPtrServicePreparationParts.h"

namespace posprinter2 {

class CPtrV362DevicePreparationParts : public CPtrServicePreparationParts {
public:
    LONG ReadPaperWidth(LONG* index, LONG* ext) override;
    LONG SendInitialSettings(LONG* ext) override;

    // CapRecMarkFeed from the printer's paper layout (2 on paper with black marks, else 0).
    virtual void ReadPaperLayout();
};

}   // namespace posprinter2
