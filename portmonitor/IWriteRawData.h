// Sends a block of bytes to a printer as one RAW job.
#pragma once

#include "platform/base/Types.h"

#include <vector>

namespace portmonitor {

class IWriteRawData {
public:
    virtual ~IWriteRawData() = default;
    // True when the bytes were written; *written (when given) gets the count the job took.
    virtual bool WriteRawData(const std::vector<BYTE>& bytes, DWORD* written) = 0;
};

}   // namespace portmonitor
