// The names of the numbers in OposConstants.h, for what our tools print beside a number:
// "OPOS_E_ILLEGAL" for the result code 106, "OPOS_EX_WRONG_PRINTER" for the extended code 10003.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace plat::opos {

// The result code's name; empty when it has none.
std::string resultCodeName(LONG resultCode);
// The extended code's name, read as the device's category (its name as the registry gives it,
// "POSPrinter", "MICR", ...) and the result code it came with give it meaning: with
// OPOS_E_EXTENDED the category's own extended codes (201 is the printer's OPOS_EPTR_COVER_OPEN,
// the MICR's OPOS_EMICR_NOCHECK) and those of statistics and firmware, with any other result code
// the service objects' own; a bad argument reads "OPOS_EX_BAD_ARGUMENT+N". Empty when it has none.
std::string extendedCodeName(std::string_view category, LONG resultCode, LONG extended);
// The open result's name (OPOS_OR_*); empty when it has none.
std::string openResultName(LONG openResult);

}   // namespace plat::opos
