// The receipt table of the standard thermal models (180 dpi, 512 dots, "42,56"), which the C13
// tables are told against as well.
#pragma once

#include "printerkit/station/CPtrStCommonProperty.h"

namespace printerkit::standard {

const CPtrStCommonProperty::Table& ReceiptTable();

}   // namespace printerkit::standard
