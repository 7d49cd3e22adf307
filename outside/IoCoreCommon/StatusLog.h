// The status log both cores' printer states keep: one line per entry, the local time first, the
// file started again once it grew beyond its limit.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace iocore {

// Appends "month/day/year hour:minute:second<TAB>text\n" to path (created 0640, never through a
// link). A file longer than maxKBytes * 1000 bytes is removed first, so a limit of 0 starts it
// again at every entry. A file that cannot be opened is skipped.
void appendStatusLog(const std::string& path, LONG maxKBytes, const char* text);

}   // namespace iocore
