// The printer control as the second service object sees it: the kit's control face
// (printerkit/parts/PtrBaseInterfaces.h) under this service's names for the operations it names
// apart, and the two claim steps only this service has. CReDovCtl holds the family's control only
// through this face and calls nothing else.
//
// Each kit operation named apart here is a one-line adapter onto this service's operation, so a
// control overrides the service's name and the kit's callers reach the same body.
#pragma once

#include "printerkit/parts/PtrBaseInterfaces.h"

namespace posprinter2 {

using printerkit::CPtrBaseProperty;

using posshared::kMustBeClaimed;
using posshared::kMustBeEnabled;
using posshared::kMustBeOpen;

// The other-model value of VerifyDevice and the creators: the connected printer fits the control.
constexpr LONG kSameModel = -1;

class CPtrBaseCtl : public printerkit::CPtrBaseCtl {
public:
    // Claim step: memory switches, paper width index, Thai language values; *ext non-zero when
    // the printer settings were changed.
    virtual LONG ReadPrinterSettings(LONG* ext) = 0;
    virtual LONG CheckHealthInteractive(LONG stationIndex, LONG* ext) = 0;
    virtual void SetStatisticsValue(LONG id, LONG value) = 0;
    virtual void ExitStatistics() = 0;
    virtual void SetStandAlone() = 0;
    virtual void SetJournalShareRequestOn() = 0;
    virtual void SetJournalShareRequestOff() = 0;
    virtual void SetJournalShareStateOn() = 0;
    virtual void SetJournalShareStateOff() = 0;
    // 1 while the journal side is busy with the printer.
    virtual LONG GetJournalShareReply() = 0;
    virtual void EnableSharedUsb() = 0;
    virtual void EnableMultiInterface() = 0;
    // Claim step: brings the printer to a known state; 0 when it could not.
    virtual LONG SynchronizePrinter() = 0;

    LONG CheckDeviceSettings(LONG* ext) final { return ReadPrinterSettings(ext); }
    LONG RunInteractiveCheck(LONG stationIndex, LONG* ext) final
    {
        return CheckHealthInteractive(stationIndex, ext);
    }
    // Not final: the control's printer state counts through the same name.
    void CountStatistics(LONG id, LONG value) override { SetStatisticsValue(id, value); }
    void ExitStatisticsPart() final { ExitStatistics(); }
    void EnableSetupFlag() final { SetStandAlone(); }
    void EnterClaimSetup() final { SetJournalShareRequestOn(); }
    void LeaveClaimSetup() final { SetJournalShareRequestOff(); }
    void AfterClaim() final { SetJournalShareStateOn(); }
    void AfterRelease() final { SetJournalShareStateOff(); }
    LONG IsSetupBusy() final { return GetJournalShareReply(); }
    void SetAdapterFlag() final { EnableSharedUsb(); }
};

}   // namespace posprinter2
