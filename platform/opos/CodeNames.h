// The names of the numbers in OposConstants.h, for what our tools print beside a number:
// "OPOS_E_ILLEGAL" for the result code 106, "OPOS_EX_WRONG_PRINTER" for the extended code 10003.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace plat::opos {

// The result code's name; empty when it has none.
std::string resultCodeName(LONG resultCode);
// The extended code's name, read as the result code it came with gives it meaning: the printer's
// extended codes with OPOS_E_EXTENDED, the service objects' own with any other code; a bad
// argument reads "OPOS_EX_BAD_ARGUMENT+N". Empty when it has none.
std::string extendedCodeName(LONG resultCode, LONG extended);
// The open result's name (OPOS_OR_*); empty when it has none.
std::string openResultName(LONG openResult);

}   // namespace plat::opos
