/*
 * Fits the kit's port part with this service's own pieces. Outgoing data may gain a process-ID
 * request, and the kit obtains its input-data and setting objects through the two factories here.
 * A slip feed builds its bytes, sends them under a reply expectation and then waits for the form.
 */
#include "posprinterlegacy/output/CPtrIO.h"

#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/output/CPtrSetting.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

void CPtrIO::AppendCompletionRequest(CStringEx& data, const printerkit::PTR_DATA_INFO& info)
{
    using namespace printerkit;
    // Either option bit suffices, but a zero property or a true CompletionBySendSync() leaves data
    // unchanged.
    if (Property(pid::CompletionRequest) == 0 ||
        !(info.Options & (PtrOption::Completion | PtrOption::WaitPrint)) || CompletionBySendSync())
        return;
    data.Append(Command(cmd::ProcessIdResponse, 0, info.OutputId));
}

printerkit::CPtrInputData* CPtrIO::CreateInputData() { return new posprinterlegacy::CPtrInputData(); }

bool CPtrIO::FeedSlipToPrintStart(const std::function<void()>& afterSend)
{
    using namespace printerkit;
    constexpr LONG kItemSlipEmpty = 11;
    constexpr PTR_DATA_INFO kFeedRecord{kIndexSlip, -2, 1, 6, -1, 0, PtrOption::WaitSend | PtrOption::CheckError, 0};
    CStringEx feed = Command(cmd::SelectPrinter);
    feed.Append(Command(cmd::GsParenG, 0));
    // Set before the send, so that a reply arriving while the bytes go out already meets the
    // expectation.
    PrepareReply(kReplySideChange, 1);
    LONG ext = 0;
    if (OutputWithOptions(feed, kFeedRecord, &ext) != plat::opos::OPOS_SUCCESS) {
        PrepareReply(kReplyNone, 1);
        return false;
    }
    if (afterSend) afterSend();
    // Reached only after a successful send.
    WaitSlipCarried(kItemSlipEmpty);
    return true;
}

printerkit::CPtrBaseSetting* CPtrIO::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

}   // namespace posprinterlegacy
