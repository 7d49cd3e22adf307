/*
 * Runs the form-dependent steps of preparing a printer: battery and images, paper width, device
 * check and initial settings. The overrides test one flag of the form and either hand the step to
 * the service preparation or add their own work to it. The paper-width logic stands in free
 * functions that take a DeviceSetup, so it can run without a preparation object. The index read in
 * one step comes back through an out parameter and is stored by a separate call. Besides the form,
 * the only state kept here is the paper layout, which SetPaperLayout replaces and
 * SendInitialSettings reads under one mutex.
 */
#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/MultilingualLeaf.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/mobile/BatteryExchange.h"
#include "printerkit/mobile/MobileLayout.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::DeviceSetup;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kOptionPanel = 0, kOptionDefaultRecLineChars = 1034, kOptionDefaultCharacterSet = 1039;

constexpr LONG kReplyInfo = 2;

constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kInitialRecord{-2, -2, 1, 520, -1, 0, 800, 0};

constexpr DWORD kStoreText = 0x6007000F;
constexpr char16_t kPrinterId112Name[] = u"QV.PrinterID.112";
// Sixteen characters and the NUL at two bytes each give 34. The IOCtl call below passes this
// sizeof, so the length it hands over is in bytes and includes the terminator.
static_assert(sizeof kPrinterId112Name == 34);

}   // namespace

namespace mobile {

LONG ReadPaperWidthSwitch(DeviceSetup& setup, printerkit::CPtrIO& io, PaperWidthSwitchForm form,
                          ShortPrinterIdReply shortReply, SwitchAsked asked, LONG* index, LONG* ext)
{
    *ext = 0;
    // Answered before anything is sent, so this form succeeds whatever state the port is in.
    if (form == PaperWidthSwitchForm::Fixed) {
        *index = 0;
        return OPOS_SUCCESS;
    }
    *index = -1;
    // Success with the index still at -1 means the printer was not asked; a caller has to tell
    // that apart from a real index of 0 or more. A failed query leaves -1 as well.
    if (asked == SwitchAsked::BySettings && !(setup.Property(stid::Paper, kReceipt) & 0x1))
        return OPOS_SUCCESS;
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::MemorySwitch8Request));
    CStringEx reply;
    const LONG r = setup.Query(request, kRequestRecord, kReplyInfo, printerkit::Exclusive::No,
                               DeviceSetup::Buffer::Counted, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // "_", the paper digit, NUL.
    if (reply.size() <= 2 && shortReply == ShortPrinterIdReply::Refused) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    // A reply without its digit reads as a digit other than '1', and nothing is handed on.
    const bool digitGiven = reply.size() > 2;
    const BYTE digit = digitGiven ? reply[1] : 0;
    const LONG wide = digit == '1' ? 1 : 0;
    // With the narrow font set and a '1', form A gives 1 + 2 = 3; with neither it gives 0. Form
    // Digit gives 2 for a '2', where the remaining forms would give 0.
    if (form == PaperWidthSwitchForm::A)
        *index = (setup.Property(stid::NarrowFontSet, kReceipt) != 0 ? 1 : 0) + 2 * wide;
    else if (form == PaperWidthSwitchForm::Digit)
        *index = digit == '2' ? 2 : wide;
    else
        *index = wide;
    // The digit goes on as text, not as a number: a '1' becomes the character 0x0031 followed by a
    // NUL. The call's result is not looked at, so a failure to store it does not fail the read.
    if (form != PaperWidthSwitchForm::C && digitGiven) {
        const char16_t value[] = {static_cast<char16_t>(digit), 0};
        io.IOCtl(kStoreText, kPrinterId112Name, sizeof kPrinterId112Name, const_cast<char16_t*>(value), 1, nullptr);
    }
    return OPOS_SUCCESS;
}

void StorePaperWidthAlways(const DeviceSetup& setup, LONG index)
{
    setup.SetProperty(stid::LineWidthMax, index, kReceipt);
    // Written after the width, so a configured character count is the value set last. -1 stands
    // for an option that is not set and leaves RecLineChars alone.
    const LONG lineChars = setup.Option(kOptionDefaultRecLineChars);
    if (lineChars != -1) setup.SetProperty(PIDXPtr_RecLineChars, lineChars, kReceipt);
}

CStringEx PaperLayoutBytes(printerkit::CPtrCommonRcmd* builder, const printerkit::PaperLayoutInfo& layout)
{
    CStringEx b;
    // The cast also gives null for a null builder, which therefore gets the kit's bytes too.
    if (auto* mobileBuilder = dynamic_cast<CPtrMobileRcmd*>(builder))
        mobileBuilder->MakePaperLayout(b, &layout);
    else
        printerkit::mobile::MakePaperLayout(b, &layout);
    return b;
}

}   // namespace mobile

// With batteryFirst set, a failed battery exchange ends the step before any image is restored, and
// its error is what the caller sees.
LONG CPtrMobilePreparationParts::RestoreImages(LONG* ext)
{
    if (!m_form.batteryFirst) return CPtrServicePreparationParts::RestoreImages(ext);
    *ext = 0;
    if (!m_io || !m_state) return OPOS_E_ILLEGAL;
    // The power source and battery level first: the state applies the reply as it comes.
    if (const LONG r = printerkit::mobile::ExchangeBattery(*m_io, m_state, printerkit::mobile::BatteryHandling::Applied, nullptr, ext);
        r != OPOS_SUCCESS)
        return r;
    return CPtrServicePreparationParts::RestoreImages(ext);
}

LONG CPtrMobilePreparationParts::ReadPaperWidth(LONG* index, LONG* ext)
{
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = SetupB();
    // A short reply does not fail the enabling here: it counts as a digit other than '1', so form
    // A still gives 1 when the narrow font set is on. The index may come back as -1 with success
    // when the settings say not to ask.
    return mobile::ReadPaperWidthSwitch(setup, *m_io, m_form.paperWidth, mobile::ShortPrinterIdReply::NotOne,
                                        mobile::SwitchAsked::BySettings, index, ext);
}

void CPtrMobilePreparationParts::StorePaperWidth(LONG index)
{
    if (m_form.storeAlways)
        mobile::StorePaperWidthAlways(SetupB(), index);
    else
        CPtrServicePreparationParts::StorePaperWidth(index);
}

LONG CPtrMobilePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    const mobile::LeafParts parts{m_property, m_info, m_options};
    // Kept as a callable because the two paths need it at different points: the plain path runs it
    // only after the service's check has succeeded, the multilingual one passes it on to the
    // shared check.
    const auto cutter = [&] {
        if (m_form.cutterFromInfo) mobile::ApplyCutterFromInfo(parts);
    };
    if (!m_form.multilingual) {
        if (const LONG r = CPtrServicePreparationParts::VerifyDevice(model, ext); r != OPOS_SUCCESS) return r;
        cutter();
        return OPOS_SUCCESS;
    }
    const DeviceSetup setup = SetupB();
    // Stations with a registered font take its character set, the others the options' default.
    const auto characterSet = [&] {
        if (setup.Property(pid::ReapplyCharacterSet) != 0) {
            if (m_property) m_property->ApplyExtendedFontCharacterSet();
        } else if (const LONG set = setup.Option(kOptionDefaultCharacterSet); set != -1) {
            setup.SetProperty(PIDXPtr_CharacterSet, set, kReceipt);
        }
    };
    return mobile::VerifyMultilingualDevice(parts, mobile::IdentityCache::Read, characterSet, cutter, model, ext);
}

LONG CPtrMobilePreparationParts::SendInitialSettings(LONG* ext)
{
    if (!m_form.panelAndLayout) return CPtrServicePreparationParts::SendInitialSettings(ext);
    *ext = 0;
    DeviceSetup setup = SetupB();
    // Only the option value 1 adds the panel command; any other value leaves the string empty and
    // the initial settings go out without it.
    const CStringEx panel =
        setup.Option(kOptionPanel) == 1 ? setup.Command(cmd::PanelButtons, kReceipt, 0) : CStringEx();
    const CStringEx b = steps::InitialSettings(setup, panel);
    if (const LONG r = setup.Send(b, kInitialRecord, ext); r != OPOS_SUCCESS) return r;
    // The reference is copied under the lock and used after its release, so a slow send does not
    // block SetPaperLayout. A layout set meanwhile goes out with the next initial settings. Either
    // send failing returns before FinishInitialSettings.
    if (const printerkit::PaperLayoutRef layout = PaperLayout()) {
        if (const LONG r = setup.Send(mobile::PaperLayoutBytes(m_rcmd, *layout), kInitialRecord, ext); r != OPOS_SUCCESS)
            return r;
    }
    FinishInitialSettings(setup);
    return OPOS_SUCCESS;
}

// An empty reference clears the kept layout, and SendInitialSettings then sends none.
void CPtrMobilePreparationParts::SetPaperLayout(printerkit::PaperLayoutRef layout)
{
    std::lock_guard<std::mutex> hold(m_layoutLock);
    m_layout = std::move(layout);
}

printerkit::PaperLayoutRef CPtrMobilePreparationParts::PaperLayout() const
{
    std::lock_guard<std::mutex> hold(m_layoutLock);
    return m_layout;
}

}   // namespace posprinter2
