// The device key's "OptionDefaultRecLineChars", which the receipt stations of the mobile, label and
// compact families read at paper selection.
#pragma once

#include <string>

namespace posprinter2::mobile {

// Whether the device key holds a non-zero "OptionDefaultRecLineChars" (false when it does not open).
bool DefaultLineCharsConfigured(const std::u16string& deviceKey);

}   // namespace posprinter2::mobile
