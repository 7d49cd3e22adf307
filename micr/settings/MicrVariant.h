// The two MICR service objects carry the same classes; where they differ (a registry value, one
// command, the CMC7 reading), the object is told which service it belongs to.
#pragma once

namespace micr {

enum class MicrVariant {
    ServiceL,   // MicrServiceL, on the legacy service base
    ServiceA,   // MicrServiceA, on device core A
};

}   // namespace micr
