// The program's own English texts for failures before (or without) a language file.
#pragma once

#include <string_view>

namespace startup {
inline constexpr std::u16string_view kReinstall = u"Could not find the required files.\nPlease reinstall.";
inline constexpr std::u16string_view kNeedAdministrator =
    u"You must have Administrator rights to run this software.";
inline constexpr std::u16string_view kPortInUse =
    u"Cannot launch the printer because it is in use by another application.";
inline constexpr std::u16string_view kNoCommunication = u"Cannot communicate with the printer.";
inline constexpr std::u16string_view kCommunicationError = u"Communication error.";
}   // namespace startup
