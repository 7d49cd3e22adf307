// The ErrorString of a printer's error event, by its result and extended code: one table for
// every printer service (an English text per row, with the number of its text in the services'
// string table).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"

namespace printerkit {

// The text for the codes; an empty text when no row matches.
PRINTERKIT_EXPORT const char16_t* ErrorEventText(LONG resultCode, LONG extended);

// The string-table number of the matching row, 0 when none matches.
PRINTERKIT_EXPORT int ErrorEventTextId(LONG resultCode, LONG extended);

}   // namespace printerkit
