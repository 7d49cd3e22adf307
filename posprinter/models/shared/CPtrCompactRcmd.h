// The compact families' command builder: the common builder with the families' setting requests and
// writes (GS I p, GS I q, the setting-record write) and its line-start command.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

namespace posprinter {

// The framing of the setting-record write (the kit's, which the other service's compact builders
// send too).
using printerkit::compact::CompactSettingModeCodes;
using printerkit::compact::kCompactSettingModeCodes;

class CPtrCompactRcmd : public CPtrCommonRcmd {
public:
    explicit CPtrCompactRcmd(CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}
    ~CPtrCompactRcmd() override;

    // The record bytes of the setting-record write: 'B' 80 mm paper, 'C' 58 mm.
    static constexpr BYTE kRecord80mm = printerkit::compact::kWidthCode80mm,
                          kRecord58mm = printerkit::compact::kWidthCode58mm;
    // Index of the record byte in the whole write.
    static constexpr size_t kRecordIndex = printerkit::compact::kWidthCodeIndex;

    // 79: GS I p, the paper-width setting, when a station reads its paper width.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 80: GS I q, the power-on notification setting, when the model has one.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 81: the setting-record write for paper index p1 (0 80 mm, 1 58 mm).
    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    // 82: the setting-record write for a paper width of p1 mm (58, else 80).
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    // 110: ESC J 0, or GS T n when the model starts lines with GS T.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;

protected:
    // The model byte of the setting mode's enter and leave codes: the model id's low byte.
    virtual BYTE SettingModelByte() const;
    // Enter, the setting command with its record byte, leave.
    void MakeSettingRecordWrite(CStringEx& out, BYTE record);
};

}   // namespace posprinter
