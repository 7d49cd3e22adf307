/*
 * Answers four property ids with a constant 0 and leaves the others to the kit's station store.
 */
#include "posprinter2/output/CPtrStCommonProperty.h"

#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2 {

CPtrStCommonProperty::CPtrStCommonProperty() : printerkit::CPtrStCommonProperty(0) {}

LONG CPtrStCommonProperty::GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode)
{
    // The four cases return before the kit's store is asked, so raw and mapMode don't affect them;
    // value must not be null.
    switch (id) {
    case stid::SlipRotateFont:
    case stid::EndorseMultiFont:
    case stid::RotateFontIndex:
    case stid::EndorseFont: *value = 0; return 1;
    default: return printerkit::CPtrStCommonProperty::GetPropertyNumber(id, value, raw, mapMode);
    }
}

}   // namespace posprinter2
