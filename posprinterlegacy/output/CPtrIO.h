// The legacy printer's port part: the kit's port part (printerkit::CPtrIO) with this service's
// command ids and reply classifier. What it sends, how it waits and what it makes of replies are
// the kit's; the commands it asks the builder for (the printer selection in front of station
// settings, the buffer clear, the process-ID request, ...) are this builder's ids.
#pragma once

#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrIO.h"

#include <functional>

namespace posprinterlegacy {

using posshared::CStringEx;

// The port part's commands by this builder's ids (the keyed information texts have none).
constexpr printerkit::PortCommandIds kPortCommandIds = {
    cmd::SelectPrinter, cmd::SelectPrintStation, cmd::PrintFeed, cmd::ProcessIdResponse,
    cmd::ClearBuffers, cmd::RealtimeStatus, cmd::PrinterIdRequest, printerkit::kNoCommand,
};

class CPtrIO : public printerkit::CPtrIO {
public:
    CPtrIO(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseState** stateHolder,
           printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options, printerkit::COposEvent* events,
           printerkit::IEJPtrStoreAccessPtr** storeHolder)
        : printerkit::CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder, kPortCommandIds)
    {}

    void AppendCompletionRequest(CStringEx& data, const printerkit::PTR_DATA_INFO& info) override;
    printerkit::CPtrInputData* CreateInputData() override;
    // This builder's setting tracker (posprinterlegacy::CPtrSetting).
    printerkit::CPtrBaseSetting* CreateSetting() override;

    // Reply expectations of the slip families: a side change under way (the state's special
    // event on), and none.
    static constexpr LONG kReplySideChange = 100, kReplyNone = 0;

protected:
    // The slip fed to its print position after a side change: the printer selection and the
    // print start (72) sent under the side change's reply expectation, then the wait for the form
    // to leave its sensors and come back (slip item 11). afterSend runs once the bytes went. False
    // when the send failed (the expectation is then back to none); on success the caller ends
    // the expectation.
    bool FeedSlipToPrintStart(const std::function<void()>& afterSend);
};

}   // namespace posprinterlegacy
