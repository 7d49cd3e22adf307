/*
 * Builds the set-up bytes and turns the printer's replies into a paper index and the mark-feed
 * capability. InitialSettings only returns bytes for the caller to send, while ReadPaperLayout
 * sends its own request and stores the outcome in the set-up's properties.
 */
#include "posprinter2/models/mobile/v362/V362Steps.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/CPtrServicePreparationParts.h"
#include "posprinter2/output/PtrCommandIds.h"

#include <algorithm>

namespace posprinter2::v362 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::DeviceSetup;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kReceipt = 0, kMarkFeedToCutter = 2;
constexpr LONG kOptionPanel = 0;
constexpr LONG kCmdPaperLayoutRequest = 10001;
constexpr LONG kResponseMode = 2;
// The header replies ('8', '[', '9', 'K') counted by the port part.
constexpr LONG kReplyHeader = 6;
constexpr PTR_DATA_INFO kLayoutRequestRecord{-2, -2, 1, 8, -1, 0, 848, 0};
constexpr BYTE kUnitSeparator = 0x1F, kBlackMarks = '3';

}   // namespace

LONG ReadPaperWidthIndex(DeviceSetup& setup, printerkit::CPtrIO& io, mobile::SwitchAsked asked, LONG* index,
                         LONG* ext)
{
    return mobile::ReadPaperWidthSwitch(setup, io, mobile::PaperWidthSwitchForm::Digit,
                                        mobile::ShortPrinterIdReply::Refused, asked, index, ext);
}

CStringEx InitialSettings(const DeviceSetup& setup)
{
    CStringEx panel;
    // For any other option value the panel part stays empty and the remaining settings are built
    // the same way.
    if (setup.Option(kOptionPanel) == 1) panel = setup.Command(cmd::PanelButtons, kReceipt, 0);
    return steps::InitialSettings(setup, panel, kResponseMode);
}

BYTE PaperLayoutKind(const CStringEx& reply)
{
    // Only the first separator counts: "K40", 0x1F, "3", 0x1F, "1" gives '3'.
    const auto separator = std::find(reply.begin(), reply.end(), kUnitSeparator);
    if (separator == reply.end()) return reply.empty() ? 0 : reply.front();
    // A separator in last place has no byte after it, so 0 is returned instead of reading past the
    // end.
    return separator + 1 == reply.end() ? 0 : *(separator + 1);
}

void ReadPaperLayout(DeviceSetup& setup)
{
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(kCmdPaperLayoutRequest, kReceipt, 0));
    CStringEx reply;
    LONG ext = 0;
    const LONG r = setup.Query(request, kLayoutRequestRecord, kReplyHeader, printerkit::Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, &ext);
    // Only the unanswered request reads as no layout; a send that failed leaves the capability.
    if (r != OPOS_SUCCESS && !(r == OPOS_E_ILLEGAL && ext == OPOS_EX_NO_REPLY)) return;
    const bool marks = r == OPOS_SUCCESS && PaperLayoutKind(reply) == kBlackMarks;
    // Written for other layouts too, so a 2 left from paper with black marks goes back to 0.
    setup.SetProperty(PIDXPtr_CapRecMarkFeed, marks ? kMarkFeedToCutter : 0, kReceipt);
}

}   // namespace posprinter2::v362
