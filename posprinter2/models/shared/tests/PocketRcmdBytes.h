// The bytes the compact and standard builders' rows expect: the font selection's two commands and
// the protected paper-width write of a model byte.
#pragma once

#include "printerkit/parts/tests/CommandRows.h"

namespace compacttest {

using printerkit::testing::Bytes;

inline Bytes escM(BYTE c) { return {0x1B, 0x4D, c}; }
inline Bytes fsA(BYTE k) { return {0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, k}; }
inline Bytes settingWrite(BYTE model, BYTE width)
{
    return {0x1C, 0x7C, 0x7F, model, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
            0x01, 0x80, 0x23, 0x34, width, 0x1C, 0x7C, 0x7F, model, 0x02, 0xFD, 0x01, 0x00, 0x00};
}

}   // namespace compacttest
