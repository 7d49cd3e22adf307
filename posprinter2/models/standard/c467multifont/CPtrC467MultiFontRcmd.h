// The C467MultiFont family's command builder: the standard builder with the multi-font commands.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"

namespace posprinter2 {

// C467MultiFont: the standard body with its two-font selection, 120 and 121; the paper cut (109)
// is the service's, which builds nothing.
class CPtrC467MultiFontRcmd : public MultiFontCommands<CPtrStandardRcmd> {
public:
    using MultiFontCommands::MultiFontCommands;
    ~CPtrC467MultiFontRcmd() override;

    // 36: ESC M 0/1 (0x61/0x62 by 0x203EA; ESC M 0 for another font), always FS ( A 2 0 0x30 k,
    // k 1 for font 1 under CharacterSet 949, else 0.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
};

}   // namespace posprinter2
