// The outside interface-setting engine the page's controller binds: its file in the program folder
// and the names of its handle's creation and release (the binary face is
// outside/IfSettingEngine/IfSettingEngine.h).
#pragma once

#include "pagekit/FormViewCtrl.h"

namespace interfacepage {

inline constexpr OutsideEngineLib kSettingEngine{"IfSettingEngine.so", "IfCreateHandle", "IfReleaseHandle"};

}   // namespace interfacepage
