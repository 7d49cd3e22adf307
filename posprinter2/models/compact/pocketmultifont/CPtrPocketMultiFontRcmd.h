// The multi-font compact family's command builders.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"

namespace posprinter2 {

// The multi-font compact printers (also q64III, J64 and Pocket98's multi-font edition): Pocket3's
// commands with the multi-font font selection, 120 and 121.
class CPtrPocketMultiFontRcmd : public MultiFontCommands<CPtrPocketRcmd> {
public:
    explicit CPtrPocketMultiFontRcmd(printerkit::CPtrBaseProperty** holder)
        : MultiFontCommands(holder, kPocketMultiFontRcmdForm)
    {}
    ~CPtrPocketMultiFontRcmd() override;
};

// Pocket2's multi-font edition: the multi-font compact commands with Pocket2's font selection.
class CPtrPocket2MultiFontRcmd : public CPtrPocketMultiFontRcmd {
public:
    using CPtrPocketMultiFontRcmd::CPtrPocketMultiFontRcmd;
    ~CPtrPocket2MultiFontRcmd() override;

    // 36: ESC M 0/1 (0x61/0x62 by 0x203EA), always FS ( A 2 0 0x30 0.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
};

}   // namespace posprinter2
