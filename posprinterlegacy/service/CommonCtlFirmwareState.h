// What the common control's firmware methods keep (CPtrCommonCtlFirmware.cpp): the library, the
// file of an update, the busy event, the worker's thread and whether the port part is claimed.
// CPtrCommonCtl derives from it; the members are its own private ones.
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/FirmwareUpdate.h"

#include <string>

namespace posprinterlegacy {

class CPtrCommonCtl;

class CommonCtlFirmwareState {
public:
    // 1 while a firmware operation or its worker runs.
    LONG IsFirmwareBusy() const
    {
        return m_firmwareBusy && WaitForSingleObject(m_firmwareBusy.get(), 0) == WAIT_OBJECT_0 ? 1 : 0;
    }
    // How long a firmware worker retries bringing the printer up again.
    static constexpr DWORD kFirmwareRetryBoundMs = printerkit::kFirmwareRetryBoundMs;

protected:
    CommonCtlFirmwareState() = default;
    ~CommonCtlFirmwareState() = default;

private:
    friend class CPtrCommonCtl;

    // A failure the workers' steps kept: its result and extended code.
    struct FirmwareFailure {
        LONG result = plat::opos::OPOS_SUCCESS, extended = 0;
    };
    HMODULE m_firmwareLibrary = nullptr;
    std::u16string m_firmwareFile;
    plat::UniqueHandle m_firmwareBusy{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    plat::UniqueHandle m_firmwareThread;
    LONG m_portClaimed = 1;
};

}   // namespace posprinterlegacy
