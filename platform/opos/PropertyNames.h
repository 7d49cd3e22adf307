// The OPOS property names by device class: the common properties' and, for the "POSPrinter",
// "CashDrawer", "LineDisplay" and "MICR" categories, the printer's, the drawer's, the line display's
// and the MICR's. One table for the names a person types
// and for the names the service objects' traces show.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat::opos {

// The index of a property name (without regard to case), or of a number given as text ("8005").
std::optional<LONG> propertyIndex(std::string_view category, std::string_view nameOrNumber);
// The name of an index, or the index as decimal text when it has none.
std::string propertyName(std::string_view category, LONG index);
// The name of an index, or null when the category has none for it.
const char* findPropertyName(std::string_view category, LONG index);

}   // namespace plat::opos
