// The port part of the second printer service: the kit's port part (sends under the port lock,
// bounded waits that end when their report comes, reply buffers of at most 64 KiB each, the
// buffer clear after an error sent without the port lock) with this service's command ids, on
// device core B. Outputs that want the printer's confirmation are booked with the core's
// process-id manager around the send, and the printer's process-id replies are matched against
// it; the printer's block replies are classified by this service's table.
#pragma once

#include "posprinter2/devcore/CoreB.h"
#include "printerkit/parts/CPtrIO.h"

#include <string>

namespace posprinter2 {

using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

class CPtrIO : public printerkit::CPtrIO {
public:
    // managerHolder: the control's pointer to the device's process-id manager (may hold null:
    // then nothing is booked and process-id replies confirm nothing).
    CPtrIO(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseState** stateHolder,
           printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options, printerkit::COposEvent* events,
           printerkit::IEJPtrStoreAccessPtr** storeHolder, ::CDeviceProcessIDManager** managerHolder);

    // The queue that takes confirmed process ids and power changes.
    void SetCompletionSink(printerkit::CPtrAsync* sink) { SetAsync(sink); }
    // "FFFF" for -1, else the low 12 bits of the output id in four hexadecimal digits.
    static std::u16string FormatProcessId(LONG outputId);
    // Process ids apply: the printer confirms by id (0x10003 non-zero), the output asks for it
    // (0x2 or 0x20) and OptionSendSync is not 1.
    bool IsProcessIdOutput(const PTR_DATA_INFO& info) const;

    void OnReceiveData(const CStringEx& block) override;
    // The journal copy's settings: station -1 is the receipt when it is present; with output flag
    // 0x1 (one station) ESC = 1 and the receipt's settings, a line start as kind flag 0x4 asks.
    void PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info) override;
    // This service's setting part (its command and property ids).
    printerkit::CPtrBaseSetting* CreateSetting() override;

protected:
    LONG PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode) override;
    // A 7-byte process-id reply: true when it was used.
    bool OnProcessIdReply(const CStringEx& block);
    ::CDeviceProcessIDManager* Manager() const { return m_managerHolder ? *m_managerHolder : nullptr; }

    ::CDeviceProcessIDManager** m_managerHolder;
};

}   // namespace posprinter2
