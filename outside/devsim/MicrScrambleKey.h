// The key of the MICR line a slip/validation printer sends scrambled: each character c of the
// line travels as micrScrambleKey - c (one byte). The printer and the MICR service both read it.
#pragma once

namespace devsim {

inline constexpr unsigned char micrScrambleKey = 0xB7;

}   // namespace devsim
