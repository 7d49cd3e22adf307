// What the common control's lifecycle keeps (CPtrCommonCtlLifecycle.cpp): what Open read of the kit
// key, the claim's convertible mode, the shared-use preparation of the first enable, and the
// recovery worker with the events it is coordinated by. CPtrCommonCtl derives from it, so that
// these are its own members.
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"
#include "posprinterlegacy/devcore/CoreL.h"
#include "posprinterlegacy/devcore/ShareL.h"

#include <memory>
#include <mutex>
#include <thread>

namespace posprinterlegacy {

class CPtrDevicePreparationParts;

class CommonCtlLifecycleState {
public:
    // The kit key below "\ServiceInfo" and the one internal version the service opens.
    static constexpr char kKitKey[] = "TALVO OPOS RXK";
    static constexpr DWORD kInternalVersion = 2000000;
    // The longest the enable waits for the shared-use preparation (platform clock).
    static constexpr DWORD kPrepareLimitMs = 120000;
    // What Open read of the kit key: the message range of "PeekRange" (low word to high word, 0 to
    // 0 until read) and "RemoveKeyMessage".
    DWORD messageRangeLow() const { return m_messageRangeLow; }
    DWORD messageRangeHigh() const { return m_messageRangeHigh; }
    LONG removeKeyMessage() const { return m_removeKeyMessage; }

protected:
    CommonCtlLifecycleState() = default;
    ~CommonCtlLifecycleState() = default;

    DWORD m_messageRangeLow = 0, m_messageRangeHigh = 0;
    LONG m_removeKeyMessage = 0;
    LONG m_convertibleMode = 0;
    std::unique_ptr<devcore::SharedPreparation> m_preparation;
    // The printer's preparation parts the shared-use preparation runs (made on the first enable).
    std::unique_ptr<CPtrDevicePreparationParts, devcore::PreparationPartsDeleter> m_preparationParts;
    LONG m_sharedPrepared = 0;
    // The recovery worker and the events it is coordinated by: recovery-running (set while it
    // runs), worker-stop (ends every wait of it), releasing (set while Release runs; no recovery
    // starts), all three manual-reset and made with the control, and the named "<name>:Recovering"
    // another process sees (made by InitClass).
    plat::UniqueHandle m_recoveryRunning{CreateEventW(nullptr, TRUE, FALSE, nullptr)},
        m_workerStop{CreateEventW(nullptr, TRUE, FALSE, nullptr)},
        m_releasing{CreateEventW(nullptr, TRUE, FALSE, nullptr)}, m_recovering;
    std::mutex m_recoveryLock;   // StartStatusThread against the stop and join
    std::thread m_recoveryThread;
};

}   // namespace posprinterlegacy
