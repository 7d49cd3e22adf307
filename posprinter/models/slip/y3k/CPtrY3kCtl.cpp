/*
 * Adapts the shared slip control at the points where this family differs: open-time options,
 * claim-time checks and set-up, the stamp operation, and refusals for bitmaps and release.
 * SetupDevice marks the state initialized, and StampSlip refuses to run before that. StampSlip
 * then works through the state, the port part and the command builder in two sends with a wait
 * after each. Results travel as an OPOS code plus the extended code in ext, and the first failing
 * step normally ends the method.
 */
#include "posprinter/models/slip/y3k/CPtrY3kCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/y3k/CPtrY3kDevicePreparationParts.h"
#include "posprinter/models/slip/y3k/CPtrY3kInstanceFactory.h"
#include "posprinter/models/slip/y3k/CPtrY3kRcmd.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>
#include <string>

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr LONG kSlip = 1;
constexpr LONG kFrontFace = 1, kBackFace = 2;
constexpr LONG kSlipMoving = 11, kStampRunning = 24;
constexpr LONG kOptionEndorsement = 27, kOptionMultilingualFont = 1001;
constexpr LONG kClaimedEnabled = 6, kSlipCondition = 1, kAnyCondition = -2;
constexpr LONG kReplySlipOperation = 100, kReplyPlain = 0;

// Both sends of StampSlip, the stamp itself and the later choice of the back, go out under this
// one record.
constexpr PTR_DATA_INFO kStampRecord{1, -2, 1, 6, -1, 0, 272, 0};

using posshared::fail;

// The family's parts with the device core's state of the stamp printers (item 24).
class Y3kParts : public CPtrY3kInstanceFactory {
public:
    using CPtrY3kInstanceFactory::CPtrY3kInstanceFactory;
    // Replaces the slip state that the family factory would make through MakeY8kState. The
    // property holder must already be filled, so the property store has to be created before the
    // state.
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner) override
    {
        if (!property || !*property || !events || !owner) return nullptr;
        return devcore::MakeY3kState(property, events, owner);
    }
};

}   // namespace

CPtrY3kCtl::~CPtrY3kCtl() = default;
CPtrY3kAnkCtl::~CPtrY3kAnkCtl() = default;

CPtrBaseInstanceFactory* CPtrY3kCtl::CreateInstanceFactory()
{
    // AnkLeaf is virtual, so this one creator serves both control classes: CPtrY3kAnkCtl passes
    // true and gets the single-byte property store. Null is returned when memory runs out.
    return new (std::nothrow) Y3kParts(AnkLeaf());
}

void CPtrY3kCtl::OnInitClassDone()
{
    // The base goes first, and the property store is tested after it because the steps below read
    // and change that store.
    CPtrCommonCtl::OnInitClassDone();
    if (!m_property) return;
    // The code page is replaced only when the font option is read with result 0; otherwise the
    // present one stays. The name is converted to the ANSI code page because FontCodePage is given
    // narrow text.
    if (Property(pid::MultilingualFont) == 1 && m_options) {
        std::u16string font;
        if (m_options->GetOptionString(kOptionMultilingualFont, font) == 0)
            m_property->ReplaceMultiByteCodePage(FontCodePage(plat::encode(CP_ACP, font)));
    }
    // Where endorsement is not selectable on the slip, the both-sides capability is left as it is.
    // Where it is selectable, option value 1 turns the capability on and another value turns it
    // off.
    if (Property(stid::EndorsementSelectable, kSlip) == 1)
        ApplyEndorsementInstallation(OptionValue(kOptionEndorsement) == 1);
}

LONG CPtrY3kCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    // Kept apart from ext because both calls below are handed ext for their own codes. It becomes
    // ext 1 only after both have succeeded, so a failure after a restart reports the failure's
    // code.
    bool restarted = false;
    LONG r = AdjustMemorySwitch1(&restarted, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG narrow = -1;
    if ((r = ReadUserSetting(&narrow, ext)) != OPOS_SUCCESS) return r;
    *ext = restarted ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrY3kCtl::ReadUserSetting(LONG* narrow, LONG* ext) { return ReadSlipUserSetting(SetupParts(), narrow, ext); }

void CPtrY3kCtl::ReadDeviceSettingsOnce()
{
    const LONG narrow = ReadNarrowPaperByWidth(PrinterInfo(), "420");
    if (narrow >= 0) SetProperty(stid::LineWidthMax, narrow, 0);
}

LONG CPtrY3kCtl::VerifyDevice(LONG* model, LONG* ext)
{
    // The family never asks the claim to take another model.
    const LONG r = CPtrY8kCtl::VerifyDevice(model, ext);
    *model = -1;
    // The base's result is passed on unchanged, and model is -1 on failure as well as on success.
    return r;
}

LONG CPtrY3kCtl::SetupDevice(LONG* ext)
{
    // The slip families' set-up string with GS ( H 0x40 and the slip setting, without the
    // extended status enable.
    const LONG r = SendSlipSetupSequence(Setup(), PrinterInfo(), m_rcmd, Y3kSetupForm(), ext);
    if (r != OPOS_SUCCESS) return r;
    // Reached only when the whole set-up string was sent, so a failed set-up does not mark the
    // state initialized here.
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

LONG CPtrY3kCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    // Handled before the common DirectIO sees it. The caller's data and text are neither read nor
    // written for this command.
    if (command == 1800) {
        *ext = 0;
        return StampSlip(ext);
    }
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

// Stamps the form in two sends: front face with the stamp command, then the back face once the
// movement has been awaited. The checks and the flush of pending slip output come first, so a
// refusal there means that no stamp command has gone out.
LONG CPtrY3kCtl::StampSlip(LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kClaimedEnabled); r != OPOS_SUCCESS) return r;
    if (!m_state || !m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    if (!m_state->IsInitialized()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (SlipItem(kSlipMoving)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    if (const LONG r = m_state->CheckError(ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = m_state->CheckCondition(kSlipCondition, 0, 0, 0, ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = FlushSlipData(ext); r != OPOS_SUCCESS) return r;

    // The reply mode is set before the output, so it is in force when the printer answers. On
    // success it stays at 100 for the waits and the second send; on failure it goes back to plain
    // here, because the caller returns at once.
    const auto send = [&](const CStringEx& bytes) {
        m_io->PrepareReply(kReplySlipOperation, 1);
        const LONG r = m_io->OutputCommand(bytes, kStampRecord, ext);
        if (r != OPOS_SUCCESS) {
            m_io->PrepareReply(kReplyPlain, 1);
            CountStatistics(statid::FailedPrintSideChangeCount, 1);
        }
        return r;
    };
    // Face and stamp command are joined into one string, so a single OutputCommand result covers
    // both.
    CStringEx stamp = m_rcmd->GetCommand(cmd::SlipSide, kSlip, kFrontFace);
    stamp.Append(m_rcmd->GetCommand(CPtrY3kRcmd::kStamp, 0));
    if (const LONG r = send(stamp); r != OPOS_SUCCESS) return r;
    // The form's movement to the stamp; its result does not decide.
    LONG ignored = 0;
    WaitForSlipOut(&ignored);
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    if (const LONG r = send(m_rcmd->GetCommand(cmd::SlipSide, kSlip, kBackFace)); r != OPOS_SUCCESS) return r;
    const LONG r = WaitForStampEnd(ext);
    // Done whether or not the wait succeeded, since both commands have gone out by now: the reply
    // mode must not stay at 100, and the wait's result is returned afterwards.
    m_io->PrepareReply(kReplyPlain, 1);
    // The next slip output selects the form again.
    SetProperty(stid::SlipSideToFeed, 1, kSlip);
    return r;
}

// Polls the state until the stamp item clears. The state part must exist, which StampSlip checks
// before calling.
LONG CPtrY3kCtl::WaitForStampEnd(LONG* ext)
{
    *ext = 0;
    const std::uint64_t until = plat::clock().nowMs() + kStampWaitMs;
    DeviceSetup setup = Setup();
    for (;;) {
        // Tested before the errors and the limit, so a stamp that ends during the last pause still
        // succeeds: with the item cleared at 9990 ms and the next test at 10020 ms, the answer is
        // OPOS_SUCCESS.
        if (!m_state->IsState(kStampRunning, kSlip)) return OPOS_SUCCESS;
        if (const LONG r = m_state->CheckError(ext); r != OPOS_SUCCESS) return r;
        if (const LONG r = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); r != OPOS_SUCCESS) return r;
        if (plat::clock().nowMs() >= until) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        setup.Pause(kStampPollMs);
    }
}

LONG CPtrY3kCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                           LONG* ext)
{
    *ext = 0;
    if (number < 1 || number > 20) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // The station is the second argument here, so a bad-argument code from the shared check,
    // whichever of the ten it is, becomes badArgument(2). Other extended codes pass unchanged.
    if (const LONG r = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); r != OPOS_SUCCESS) {
        if (*ext >= OPOS_EX_BAD_ARGUMENT && *ext < OPOS_EX_BAD_ARGUMENT + 10) *ext = badArgument(2);
        return r;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (Property(pid::CapSlpBitmap, i) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    // The capability is asked first, so a slip without it reports OPOS_EX_NO_CAPABILITY and one
    // with it OPOS_EX_NOT_SUPPORTED. Only the receipt's request goes on to the common method.
    if (i == kSlip) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    return CPtrCommonCtl::SetBitmap(number, station, fileName, width, alignment, ext);
}

LONG CPtrY3kCtl::EndInsertion(LONG* ext)
{
    const LONG r = CPtrY8k3Ctl::EndInsertion(ext);
    if (r != OPOS_SUCCESS) return r;
    return WaitForSlipOut(ext);
}

LONG CPtrY3kCtl::Release(LONG* ext)
{
    *ext = 0;
    // The release's clearing is ClearOutput's, which the busy journal share refuses.
    if (IsSharedJournalBusy()) return OPOS_E_BUSY;
    return CPtrY8k3Ctl::Release(ext);
}

}   // namespace posprinter
