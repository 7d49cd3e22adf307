// The station values the inkjet slip printers give a meaning of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinterlegacy::g9kid {

// The QV-G9666 and QV-G9888 keep these two beside the common store; only the service reads and
// writes them.
constexpr LONG OcrbWanted = 0x80011;   // the OCR-B typeface asked for the next output
constexpr LONG OcrbActive = 0x80012;   // the OCR-B typeface the printer was last set to

}   // namespace posprinterlegacy::g9kid
