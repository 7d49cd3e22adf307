// The two faces of one device's journal share: the printer side's and the electronic journal's.
// Each flag is one byte with one writing side (the settings-changed flag has two). The objects
// behind the faces belong to CShareInfoFactory, which alone deletes them: neither face has a
// destructor of its own.
#pragma once

#include "platform/base/Types.h"

namespace posshared {

// The printer side: reads what the journal side writes, writes its claim marks.
class IEJPtrShareAccessPtr {
public:
    // 1 while the journal side wants the receipt station's output handed over.
    virtual BYTE GetJournalCapture() = 0;
    // 1 while the printer side is to send its station settings again before each output.
    virtual BYTE GetSettingsChanged() = 0;
    virtual void SetSettingsChanged(BYTE value) = 0;
    virtual BYTE GetJournalReserved() = 0;
    // 1 once the printer side has claimed the device, 0 when it releases it.
    virtual void SetPrinterClaimed(BYTE value) = 0;
    // 1 while the printer side's claim is under way.
    virtual void SetPrinterClaiming(BYTE value) = 0;
    // 1 while the journal side is busy with the device: the printer side's claim waits.
    virtual BYTE GetJournalBusy() = 0;

protected:
    ~IEJPtrShareAccessPtr() = default;
};

// The electronic journal's side of the same flags.
class IEJPtrShareAccessEJ {
public:
    virtual void SetJournalCapture(BYTE value) = 0;
    virtual BYTE GetSettingsChanged() = 0;
    virtual void SetSettingsChanged(BYTE value) = 0;
    virtual void SetJournalReserved(BYTE value) = 0;
    virtual BYTE GetPrinterClaimed() = 0;
    virtual BYTE GetPrinterClaiming() = 0;
    virtual void SetJournalBusy(BYTE value) = 0;

protected:
    ~IEJPtrShareAccessEJ() = default;
};

}   // namespace posshared
