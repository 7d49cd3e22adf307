// Journal sharing between the service objects of one printer as the kit sees it: the share
// information (set-up and claimed marks, settings changes) and the queue of journal copies, both
// found by share name in the device core. The parts and the control hold them through the
// control's holders (IEJPtr...AccessPtr**), which are empty while no share is open.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <array>
#include <memory>
#include <string>

namespace printerkit {

// One journal record: the command bytes as printed and what they counted, by statistics position.
class CEJTransactionData {
public:
    static constexpr LONG kStatistics = 0x17;

    void SetCommand(const CoreBytes& bytes) { m_command = bytes; }
    const CoreBytes& GetCommand() const { return m_command; }
    void SetDummySize(LONG n) { m_dummySize = n; }
    LONG GetDummySize() const { return m_dummySize; }
    // Positions outside 0..kStatistics-1 are ignored (and read 0).
    void SetStatistics(LONG id, LONG value)
    {
        if (id >= 0 && id < kStatistics) m_stats[size_t(id)] = value;
    }
    LONG GetStatistics(LONG id) const { return id >= 0 && id < kStatistics ? m_stats[size_t(id)] : 0; }

private:
    CoreBytes m_command;
    LONG m_dummySize = 0;
    std::array<LONG, kStatistics> m_stats{};
};

class PRINTERKIT_EXPORT IEJPtrShareInfo {
public:
    virtual ~IEJPtrShareInfo();
    virtual void SetSetupMark(LONG on) = 0;
    virtual void SetClaimedMark(LONG on) = 0;
    virtual LONG GetClaimedMark() = 0;
    // Low byte 1 while some object of the share runs its claim-time set-up.
    virtual LONG IsSetupBusy() = 0;
    // Another party changed the journal settings: reported once to each reader.
    virtual void NotifySettingsChanged() = 0;
    virtual LONG TakeSettingsChanged() = 0;
    // Flags of the share (bit 0 journal copies wanted).
    virtual LONG GetFlags() = 0;
    virtual void SetFlags(LONG flags) = 0;
    // The printer side of the one-byte flags shared with the journal side of the device: the
    // journal-copy switch, the settings-changed flag (read and written), the journal's reserved
    // flag, the printer's claimed and claiming flags, the journal's busy flag.
    virtual BYTE GetJournalCapture() = 0;
    virtual BYTE GetSettingsChanged() = 0;
    virtual void SetSettingsChanged(BYTE value) = 0;
    virtual BYTE GetJournalReserved() = 0;
    virtual void SetPrinterClaimed(BYTE value) = 0;
    virtual void SetPrinterClaiming(BYTE value) = 0;
    virtual BYTE GetJournalBusy() = 0;
};

class PRINTERKIT_EXPORT IEJPtrStoreQueue {
public:
    virtual ~IEJPtrStoreQueue();
    // A bounded queue: the oldest record goes first when full.
    virtual void Push(const CEJTransactionData& record) = 0;
    virtual bool Pop(CEJTransactionData& record) = 0;
    virtual size_t Size() = 0;
};

using IEJPtrShareAccessPtr = std::shared_ptr<IEJPtrShareInfo>;
using IEJPtrStoreAccessPtr = std::shared_ptr<IEJPtrStoreQueue>;

}   // namespace printerkit
