// The I/O control of a port object over the printer's named value store (ValueStore): numbers of
// four bytes and texts by name. Core A's texts are bytes; core B's are UTF-16, their sizes count
// characters, and a text read is terminated when there is room for it.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace iocore {

enum class TextUnit { Byte, Utf16 };

// code: IoSetNumber, IoSetText, IoGetNumber, IoGetText, IoSetBytes, IoGetBytes (PortCodes.h; the
// bytes codes take valueSize bytes and give the length read in returned whatever the text unit); name: UTF-16 with its
// terminator inside nameSize bytes. 0, or ERROR_INVALID_PARAMETER (no port, a bad name or value),
// ERROR_FILE_NOT_FOUND, ERROR_INSUFFICIENT_BUFFER, ERROR_ACCESS_DENIED (the store cannot be
// written), ERROR_INVALID_FUNCTION (another code).
LONG valueStoreControl(const std::string& linkKey, TextUnit unit, DWORD code, const char16_t* name,
                       DWORD nameSize, void* value, DWORD valueSize, DWORD* returned);

}   // namespace iocore
