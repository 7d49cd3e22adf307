// The property stores of the standard families C466 (with its Ank and Mlt leaves) and
// C467MultiFont, on the compact families' store body (models/shared/CPtrPocketProperty.h): model
// id 32 and value 0x1000A 100. The plain C466 store keeps the service's ServiceObjectVersion; its
// leaves and the multi-font store raise it to at least 1014002. The Ank leaf takes the
// single-byte values of the compact Ank leaves; the Mlt leaf the multilingual ones with the
// service's two-row Thai table (36, 15, 24, 7 and 27, 12, 17, 6) and its own receipt; the
// multi-font store Unicode and the multi-font code pages without 874, and OptionDefaultCharacterSet
// (1039) on the receipt. None answers 0x11000 or 0x2000 from its receipt.
#pragma once

#include "posprinter2/models/shared/CPtrPocketProperty.h"

namespace posprinter2 {

namespace standard {
constexpr LONG ModelId = 32;
constexpr LONG Value1000A = 100;
}   // namespace standard

}   // namespace posprinter2
