// What the impact families (ZJ-N859, QV-N219) share: the printer check by its information, and the
// receipt cutter, as the installation option or the printer's
// information sets it: on, CapRecPapercut 1 and the receipt's station value 0x40027 the family's
// cut distance; off, 0 and the other distance. The paper-cut statistics get the attribute of that
// state, where the family gives one and a statistics object exists. Then the stations' line
// values are worked out again.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <string_view>

namespace printerkit {
class CPtrBaseProperty;
class CPtrStatistics;
}   // namespace printerkit

namespace posprinterlegacy {

class CPtrCommonProperty;
class CPtrCommonInfo;

// The device check after the information was read: another model (text 1) 106/10003; the firmware
// level (text 7) against 0x1000A to `firmware` (newer > 0, older < 0); with CapCharacterSet 11 the
// language (text 13, trailing blanks dropped) to `language`; the cutter (text 3) to `cutter`; the
// line values again. The result is that of reading text 3. With refuseUnsupported a non-zero text
// 8 is 106/10003 first.
struct ImpactCheck {
    bool refuseUnsupported = false;
    std::function<void(LONG comparison)> firmware;   // null: no reports
    std::function<void(std::string_view language)> language;
    std::function<void(LONG value)> cutter;
};
LONG CheckImpactInformation(CPtrCommonInfo& info, CPtrCommonProperty& property, const ImpactCheck& check, LONG* ext);

struct CutterValues {
    LONG onDistance, offDistance;   // 0x40027 of the receipt
    LONG onAttribute, offAttribute; // of "PaperCutCount" (0x20009); -1 sets none
    bool failedCutsToo;             // "FailedPaperCutCount" (0x2000A) gets the same attribute
};

// Value 1 the cutter on, any other off; the result of working out the line values (0).
LONG SetCutterCapability(CPtrCommonProperty& property, printerkit::CPtrStatistics* statistics, LONG value,
                         const CutterValues& values);

// Every station's line values worked out again (characters per line at the current font, ...); 0.
LONG ResetLineChars(CPtrCommonProperty& property);

}   // namespace posprinterlegacy
