// The dispatch rows of the display service objects (the line display and the graphic display):
// the common rows, then the display's own in their order, then the statistics and firmware rows.
// Both services' methods carry the same names, so one template builds either table.
//
//   constexpr auto kTable = posshared::display::displayDispatchTable<CSoDispGCtl>();
#pragma once

#include "posshared/DispatchRows.h"

namespace posshared::display {

// The display's rows after the common ones.
enum DisplayRow : DISPID {
    kDisplayTextRow = kFirstOwnDispatchId,
    kDisplayTextAtRow,
    kClearTextRow,
    kScrollTextRow,
    kSetDescriptorRow,
    kClearDescriptorsRow,
    kCreateWindowRow,
    kDestroyWindowRow,
    kRefreshWindowRow,
    kGetOpenResultRow,
    kCloseServiceRow,
    kClaimDeviceRow,
    kReleaseDeviceRow,
    kReadCharacterAtCursorRow,
    kDefineGlyphRow,
    kDisplayBitmapRow,
    kSetBitmapRow,
    kStatisticsRows,
};

template <typename C> constexpr auto displayDispatchTable()
{
    return serviceDispatchTable<C>(
        POS_DISP_FUNCTION(C, DisplayText, kDisplayTextRow),
        POS_DISP_FUNCTION(C, DisplayTextAt, kDisplayTextAtRow),
        POS_DISP_FUNCTION(C, ClearText, kClearTextRow),
        POS_DISP_FUNCTION(C, ScrollText, kScrollTextRow),
        POS_DISP_FUNCTION(C, SetDescriptor, kSetDescriptorRow),
        POS_DISP_FUNCTION(C, ClearDescriptors, kClearDescriptorsRow),
        POS_DISP_FUNCTION(C, CreateWindow, kCreateWindowRow),
        POS_DISP_FUNCTION(C, DestroyWindow, kDestroyWindowRow),
        POS_DISP_FUNCTION(C, RefreshWindow, kRefreshWindowRow),
        POS_DISP_FUNCTION(C, GetOpenResult, kGetOpenResultRow),
        POS_DISP_FUNCTION(C, CloseService, kCloseServiceRow),
        POS_DISP_FUNCTION(C, ClaimDevice, kClaimDeviceRow),
        POS_DISP_FUNCTION(C, ReleaseDevice, kReleaseDeviceRow),
        POS_DISP_FUNCTION(C, ReadCharacterAtCursor, kReadCharacterAtCursorRow),
        POS_DISP_FUNCTION(C, DefineGlyph, kDefineGlyphRow),
        POS_DISP_FUNCTION(C, DisplayBitmap, kDisplayBitmapRow),
        POS_DISP_FUNCTION(C, SetBitmap, kSetBitmapRow),
        statisticsDispatchRows<C>(kStatisticsRows));
}

}   // namespace posshared::display
