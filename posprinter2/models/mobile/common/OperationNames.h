// The operation names the mobile families' documents use for the common control, the port part
// and the receipt station, beside the names this service built them under. A family overrides the
// built name; the table keeps the two findable from either side.
#pragma once

#include <string_view>

namespace posprinter2::mobile {

struct OperationName {
    std::string_view documented;   // as the families' documents name it
    std::string_view built;         // as this service's classes name it
    std::string_view where;         // the class that holds it
};

inline constexpr OperationName kOperationNames[] = {
    {"IsMemorySwitchOn", "ReadMemorySwitch1", "CPtrCommonCtl"},
    {"SetMemorySwitchOn", "EnableMemorySwitch1", "CPtrCommonCtl"},
    {"ReadPaperWidthIndex", "ReadMemorySwitch8", "CPtrCommonCtl"},
    {"WaitPrinterReady", "WaitPrinterRestart", "CPtrCommonCtl"},
    {"SetMultilingualCodePage", "SelectMultilingualFont", "CPtrCommonCtl"},
    {"StartRecovery", "StartStatusThread", "CPtrCommonCtl"},
    {"SetReplyMode", "PrepareReply", "CPtrIO"},
    {"GetReplyData", "GetReplies", "CPtrIO"},
    {"SelectPaperWidth", "SelectPaper", "CPtrStCommonProperty"},
    {"SetCurrentFontMetric", "SetFontMetric", "CPtrStCommonProperty"},
    {"Recalculate", "UpdateDerivedValues", "CPtrStCommonProperty"},
    // The state's reply-expectation flags are the kit's battery-status handling of the state.
    {"SetReplyFlags", "SetBatteryStatusHandling", "CPtrBaseState"},
    // The enabling's "ReadPaperAndLanguage" and "PrepareImages" of the device preparation.
    {"ReadPaperAndLanguage", "ReadPrinterSettings", "CPtrServicePreparationParts"},
    {"PrepareImages", "RestoreImages", "CPtrServicePreparationParts"},
    {"ReadPaperWidthSwitch", "ReadPaperWidth", "CPtrServicePreparationParts"},
    {"WaitForPrinterReady", "WaitForReady", "CPtrServicePreparationParts"},
};

// The built name of a documented one; empty when the name was built as documented.
constexpr std::string_view BuiltName(std::string_view documented)
{
    for (const OperationName& n : kOperationNames)
        if (n.documented == documented) return n.built;
    return {};
}

}   // namespace posprinter2::mobile
