// The scripted port library double: every entry point appends its name (and, for the record
// calls, whether the record was null) to a log and answers the next scripted result for its name,
// 0 once the script is used up.
#pragma once

#include "platform/base/Types.h"

// Clears the log and every script.
using SCRIPTPORT_RESET = void (*)();
// The results the next calls of one entry point (its name without "QVC_") give, in order.
using SCRIPTPORT_SCRIPT = void (*)(const char* name, const DWORD* results, int count);
// The log so far: names joined by ",", a null record written as "Name(null)".
using SCRIPTPORT_LOG = const char* (*)();
