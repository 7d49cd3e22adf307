// Small text helpers of the MICR line parsers (plain single-byte text).
#pragma once

#include <string>

namespace micr::text {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
size_t CountDigits(const std::string& text);
inline bool HasDigit(const std::string& text) { return CountDigits(text) > 0; }
// Letters to lower case, then every "d" (the dash symbol) to "-".
std::string Normalise(const std::string& line);
// Without leading and trailing white space.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

}   // namespace micr::text
