// The receipt stations of the standard families C466 (with its multilingual leaf) and
// C467MultiFont: the kit's 180 dpi standard receipt table (printerkit/station/StandardReceiptTables)
// with this service's bar codes and images, two fonts on 512 dots and the 58 mm record at 360 dots.
// The paper records keep both fonts; the "Rec" overrides are the base's, under "Custom".
#pragma once

#include "posprinter2/models/shared/CodePageCells.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/station/Pocket1Receipt.h"

namespace posprinter2 {

namespace standard {
// The receipt table both standard families' stations apply.
const printerkit::CPtrStCommonProperty::Table& ServiceReceiptTable();
}   // namespace standard

}   // namespace posprinter2
