// The control's DirectIO commands: one table row per command number and one operation per row, so
// that a model control replaces single commands. Commands that talk to the printer put the printer
// selection in front of their bytes; those that wait for an answer bound the wait.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/PtrCommandIds.h"

#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <iterator>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::kIndexJournal;
using printerkit::kIndexReceipt;
using printerkit::kIndexSlip;
using printerkit::OutputRecord;

namespace {

// Stands in the station argument of property reads and output records that belong to no single
// station, such as State and BinaryConversion.
constexpr LONG kWide = -2;
// Both conditions together, as CheckState tests them at the head of the commands that reach the
// printer. Commands 110, 180 and 800 store a setting without sending anything and do not ask for
// it.
constexpr LONG kEnabled = posshared::kMustBeClaimed | posshared::kMustBeEnabled;

// Store values the commands look at.
constexpr LONG kDownloadedImages = 0x8, kRasterForm = 0x2, kNvGraphics = 0x10,
               kNvBitImages = 0x200, kNvGraphicsByKey = 0x400;
// Printer-state items of the slip that must be clear before its full-slip mode changes.
constexpr LONG kItemSlipPrinting = 36, kItemSlipLoaded = 37;

// Options the commands set for this control only.
constexpr LONG kOptionBmpDownload = 11, kOptionBmpRaster = 12, kOptionCode128Type = 23;

// Reply kinds the commands wait for.
constexpr LONG kReplyNone = 0, kReplyCounter = 2, kReplyCompletion = 5;
// Bounds the wait for a maintenance counter's answer, so a silent printer holds the caller for
// five seconds at most in that wait.
constexpr DWORD kReplyWaitMs = 5000;
constexpr LONG kShortestCompletionWaitMs = 200;
constexpr LONG kLongestPulseMs = 510;
// These double as the argument of the justification command, so a text of "-2" goes to the builder
// as it stands.
constexpr LONG kLeft = -1, kCentre = -2, kRight = -3;

using posshared::fail;

// The match is case-sensitive and finds the part anywhere in the text, not just at its start.
bool contains(const std::u16string& text, std::u16string_view part) { return text.find(part) != std::u16string::npos; }

// The decimal number a text starts with (a sign allowed), 0 for none.
LONG leadingNumber(const CStringEx& text)
{
    // No blanks are skipped: "-2abc" gives -2, while " 12" gives 0 because the first character is
    // neither a sign nor a digit.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    // The bound on v stops the loop before the result can leave the range of a LONG: at most
    // 99999999 is multiplied, which gives nine digits. "12345678901" therefore reads as 123456789
    // and the remaining digits are ignored.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000000; ++i) v = v * 10 + (text[i] - '0');
    return static_cast<LONG>(negative ? -v : v);
}

using Handler = LONG (*)(CPtrCommonCtl&, LONG* data, BSTR* text, LONG* ext);
// The handler is a plain function pointer, so the table's lambdas capture nothing and receive the
// control as their first argument. That lets the whole table be a compile-time constant.
struct DirectIoRow {
    LONG command;
    const char* name;
    Handler handler;   // null: the command is not offered (106 with 10009)
};

// A missing data pointer counts as 0 and then meets the command's own range check: 110 accepts 0
// as a mode, while 111 refuses it as an image number.
LONG value(const LONG* data) { return data ? *data : 0; }

// Rows must stay in ascending order of command number, because DirectIO finds them by binary
// search. The lambdas pass on just the arguments a command uses; the setup sheet gets the data
// pointer itself, not its value, because it writes an answer back through it.
constexpr DirectIoRow kCommands[] = {
    {-88127, "show the setup sheet", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.ShowSetupSheetCommand(d, e); }},
    {100, "send raw data", [](CPtrCommonCtl& c, LONG*, BSTR* t, LONG* e) { return c.OutputRawData(t, e); }},
    {101, "send raw data directly", [](CPtrCommonCtl& c, LONG*, BSTR* t, LONG* e) { return c.OutputRawDataDirect(t, e); }},
    {110, "bitmap method", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetBitmapModeCommand(value(d), e); }},
    {111, "print NV bit image", [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* e) { return c.PrintNvBitImageCommand(value(d), t, e); }},
    {112, "print NV graphics by key", [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* e) { return c.PrintNvGraphicsCommand(value(d), t, e); }},
    {116, "delete NV image", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.DeleteNvImageCommand(value(d), e); }},
    {120, "full slip", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetFullSlipCommand(value(d), e); }},
    {121, "refuse slip", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.RefuseSlipCommand(value(d), e); }},
    {130, "reset maintenance counter", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.ResetMaintenanceCounterCommand(value(d), e); }},
    {131, "read maintenance counter", [](CPtrCommonCtl& c, LONG* d, BSTR* t, LONG* e) { return c.ReadMaintenanceCounterCommand(value(d), t, e); }},
    {140, "international character set", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetInternationalCharacterSetCommand(value(d), e); }},
    {150, "wait for the print", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.WaitPrintCompletionCommand(value(d), e); }},
    {160, "panel buttons", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetPanelButtonsCommand(value(d), e); }},
    {180, "page-mode full slip", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetPageModeFullSlipCommand(value(d), e); }},
    {200, "not offered", nullptr},
    {300, "recover the printer", [](CPtrCommonCtl& c, LONG*, BSTR*, LONG* e) { return c.RecoverPrinter(e); }},
    {301, "network reconnection", [](CPtrCommonCtl& c, LONG*, BSTR*, LONG* e) { return c.SetNetworkReconnectCommand(e); }},
    {800, "Code 128 type", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.SetCode128TypeCommand(value(d), e); }},
    {1001, "kick the drawer", [](CPtrCommonCtl& c, LONG* d, BSTR*, LONG* e) { return c.KickDrawerCommand(value(d), e); }},
};
// Breaks the build when a row is out of order, which would otherwise make the search miss commands
// at run time. Equal neighbours pass this test, and the search would then reach the first of them.
static_assert(std::is_sorted(std::begin(kCommands), std::end(kCommands),
                             [](const DirectIoRow& a, const DirectIoRow& b) { return a.command < b.command; }));

}   // namespace

// The ext pointer is written before anything else, so it must be valid; data and text may be null,
// as far as the commands in this file go.
LONG CPtrCommonCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    *ext = 0;
    // The search yields the first row not below the command, which need not be the command itself:
    // 115 lands on the row of 116. Hence the comparison that follows.
    const auto row = std::lower_bound(std::begin(kCommands), std::end(kCommands), command,
                                      [](const DirectIoRow& r, LONG c) { return r.command < c; });
    if (row == std::end(kCommands) || row->command != command) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // A row without a handler, such as 200, answers with a different extended code than a number
    // the table does not hold.
    if (!row->handler) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return row->handler(*this, data, text, ext);
}

// 0 asks whether the command exists (it answers 1); 1 shows the "Device Specific Settings" sheet,
// modal; any other value does nothing.
LONG CPtrCommonCtl::ShowSetupSheetCommand(LONG* data, LONG* ext)
{
    *ext = 0;
    if (!data) return OPOS_SUCCESS;
    // Answering the query and opening the sheet are separate branches, so the 1 stored here does
    // not open it in the same call. A caller that passes the same variable a second time does open
    // it.
    if (*data == 0)
        *data = 1;
    else if (*data == 1 && m_options)
        m_options->ShowSetupDialog();
    return OPOS_SUCCESS;
}

// ---- the port's kind

std::u16string CPtrCommonCtl::PortName() const
{
    // The registry is read at each call and nothing is cached, so a changed port name counts from
    // the next command on. A missing value becomes an empty name, which is no network port.
    return plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + m_deviceKey, u"Port")
        .value_or(u"");
}

LONG CPtrCommonCtl::IsNetworkPortName(const std::u16string& port)
{
    // The local port kinds are tested first and win: a name such as "NETCOM1" gives 0 although it
    // also holds "NET".
    if (contains(port, u"COM") || contains(port, u"LPT") || contains(port, u"USB")) return 0;
    return contains(port, u"NET") || contains(port, u"WIR") ? 1 : 0;
}

LONG CPtrCommonCtl::IsNetworkPort() { return IsNetworkPortName(PortName()); }

// ---- the send of the commands

LONG CPtrCommonCtl::CurrentStation()
{
    // Without an output part, -2 falls outside the index range, so the choice goes on to the
    // capabilities below instead of returning a station that was never selected.
    const LONG current = m_io ? m_io->GetSetting()->GetSelectedStation() : -2;
    if (current >= kIndexReceipt && current <= kIndexJournal) return current;
    // With no usable selection the first station present is taken, receipt before slip. The
    // journal is the last resort and is returned without asking for its capability.
    if (GetPropertyNumber(printerkit::stid::CapPresent) != 0) return kIndexReceipt;
    if (GetPropertyNumber(printerkit::pid::CapSlpPresent) != 0) return kIndexSlip;
    return kIndexJournal;
}

// The gate shared by SendCommand, AskPrinter and the drawer kick. The first test that fails
// decides the answer: missing parts, then a recovery under way, then the station's readiness, then
// the control's state.
LONG CPtrCommonCtl::CommandChecks(LONG stationIndex, LONG* ext)
{
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (m_state && m_state->IsRecovering() == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckReady(stationIndex, ext); rc != OPOS_SUCCESS) return rc;
    // Anything but idle is refused, the error state included, so that a command does not slip in
    // between output still being worked on.
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SendCommand(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext,
                                bool resendSettings)
{
    if (const LONG rc = CommandChecks(record.Station, ext); rc != OPOS_SUCCESS) return rc;
    // Placed after the checks, so a refused command resends nothing, and before the output, so
    // changed settings are dealt with ahead of the command's own bytes.
    if (resendSettings) ResendSettingsWhenChanged();
    // The selection and the command share one buffer and go out in a single OutputCommand call,
    // which leaves no gap between them for other output.
    CStringEx out = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexReceipt, 0);
    out.Append(bytes);
    return m_io->OutputCommand(out, record, ext);
}

LONG CPtrCommonCtl::AskPrinter(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG replyKind,
                               DWORD ms, CStringEx* reply, LONG* ext)
{
    if (const LONG rc = CommandChecks(record.Station, ext); rc != OPOS_SUCCESS) return rc;
    CStringEx out = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexReceipt, 0);
    out.Append(bytes);
    // The expected reply kind is set before the bytes leave; a printer that answers at once could
    // otherwise reply before anyone expects it.
    m_io->PrepareReply(replyKind, 1);
    if (const LONG rc = m_io->OutputCommand(out, record, ext); rc != OPOS_SUCCESS) {
        // Both failure paths, here and after the wait, set the expected kind back to none, so the
        // abandoned request does not stay pending for a later command.
        m_io->PrepareReply(kReplyNone, 1);
        return rc;
    }
    // Any non-zero result of the wait is reported as a timeout with extended code 0; callers that
    // want another answer translate it.
    if (m_io->WaitForReply(ms) != 0) {
        m_io->PrepareReply(kReplyNone, 1);
        return fail(ext, OPOS_E_TIMEOUT, 0);
    }
    // A caller that needs just the arrival of the answer passes null. The other two parts that
    // GetReplies fills are dropped.
    if (reply) {
        CStringEx header, other;
        m_io->GetReplies(*reply, header, other);
    }
    return OPOS_SUCCESS;
}

// ---- raw output (100, 101)

LONG CPtrCommonCtl::OutputRawData(BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_io) return notAvailable(ext);
    CStringEx bytes;
    const LONG conversion = m_ptrProperty->GetPropertyNumber(PIDX_BinaryConversion, kWide, 1);
    // The text is decoded as the BinaryConversion property says, before the printer's state is
    // looked at, so a malformed text is reported as a bad argument even when the printer is not
    // ready.
    if (printerkit::CPtrMisc::ConvertBstrToData(conversion, text ? *text : nullptr, bytes) != 0)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Raw application data: none of the job flags the port part acts on, so no line end or
    // graphic handling is added.
    const printerkit::PTR_DATA_INFO record = OutputRecord(kWide, 0x10000000, 784);
    // These are the tests of CommandChecks without the one for the command builder, since raw data
    // needs no built command. No printer selection is put in front either.
    if (m_state && m_state->IsRecovering() == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckReady(kWide, ext); rc != OPOS_SUCCESS) return rc;
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    ResendSettingsWhenChanged();
    // The journal copy below is reached just when the output succeeded, so refused data leaves no
    // trace in the journal.
    if (const LONG rc = m_io->OutputCommand(bytes, record, ext); rc != OPOS_SUCCESS) return rc;
    // The raw bytes print where the printer stands: on the receipt they are its journal's too.
    if (IsJournalCaptured() == 1 && CurrentStation() == printerkit::kIndexReceipt)
        m_io->StoreJournal(bytes, record, printerkit::PTR_STATS_INFO{});
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::OutputRawDataDirect(BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_io) return notAvailable(ext);
    LONG immediate = 0;
    // The port must both answer the query and report a non-zero value; a port that does not know
    // the property is treated like one that lacks the feature.
    if (m_io->GetPortProperty(printerkit::CSoPort::PropImmediateVariant, &immediate) != OPOS_SUCCESS || immediate == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    CStringEx bytes;
    const LONG conversion = m_ptrProperty->GetPropertyNumber(PIDX_BinaryConversion, kWide, 1);
    if (printerkit::CPtrMisc::ConvertBstrToData(conversion, text ? *text : nullptr, bytes) != 0)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Neither CheckReady nor the idle state is asked here, unlike in OutputRawData, so these bytes
    // can go out while the control is busy or the printer reports a condition such as an open
    // cover. What is required is a finished initialization and no recovery under way.
    if (m_state && (m_state->IsRecovering() == 1 || m_state->IsInitialized() != 1))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return m_io->OutputCommand(bytes, OutputRecord(kWide, 0x10000000, 4112), ext);
}

// ---- bitmap and NV image commands (110, 111, 112, 116)

LONG CPtrCommonCtl::SetBitmapModeCommand(LONG mode, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_options) return notAvailable(ext);
    // One mode serves both stations, so a capability at either the receipt or the slip is enough.
    auto atEither = [this](LONG id, LONG bits) {
        return (m_ptrProperty->GetPropertyNumber(id, kIndexReceipt, 1) & bits) != 0 ||
            (m_ptrProperty->GetPropertyNumber(id, kIndexSlip, 1) & bits) != 0;
    };
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBitmap, kIndexReceipt, 1) == 0 &&
        m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpBitmap, kIndexSlip, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (mode < 0 || mode > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // The mode is read as two bits: 1 asks for downloaded images, 2 for the raster form. Mode 0
    // asks for neither and passes without a capability; 3 has been refused by the range test
    // above.
    if (((mode & 0x1) && !atEither(stid::Bitmap, kDownloadedImages)) ||
        ((mode & 0x2) && !atEither(stid::Bitmap, kRasterForm)))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // Both options are written at every call, so choosing one method clears the other: mode 2
    // stores 0 for download and 1 for raster.
    m_options->SetOption(kOptionBmpDownload, (mode & 0x1) ? 1 : 0, 0);
    m_options->SetOption(kOptionBmpRaster, (mode & 0x2) ? 1 : 0, 0);
    return OPOS_SUCCESS;
}

// The image's placement by the number the text holds: -3 to -1 an alignment, any other a left
// margin; what the placement changed is put back after the image.
LONG CPtrCommonCtl::PrintNvBitImageCommand(LONG number, BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    const LONG s = CurrentStation();
    // The capability is that of the station the image will print on, so the same command can pass
    // on the receipt and be refused on the slip.
    if (!(m_ptrProperty->GetPropertyNumber(stid::Bitmap, s, 1) & kNvBitImages))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    if (number < 1 || number > 255) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    return PrintNvImage(s, cmd::PrintNvBitImage, number, text, ext);
}

LONG CPtrCommonCtl::PrintNvGraphicsCommand(LONG key, BSTR* text, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    const LONG s = CurrentStation();
    if (!(m_ptrProperty->GetPropertyNumber(stid::Bitmap, s, 1) & kNvGraphicsByKey))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // The key packs two printable characters, one in bits 16 to 23 and one in bits 0 to 7.
    // 0x00410042 gives 0x41 and 0x42, "A" and "B", both within 32 to 126. A plain small number
    // such as 5 fails because its high part is 0. The key itself, not the two parts, goes on to
    // PrintNvImage.
    const LONG high = (key >> 16) & 0xFF, low = key & 0xFF;
    if (high < 32 || high > 126 || low < 32 || low > 126) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    return PrintNvImage(s, cmd::PrintNvGraphics, key, text, ext);
}

// Shared by 111 and 112, which differ in the print command and in what the image number means. The
// callers have already checked the capability, the number and that m_ptrProperty and m_rcmd exist.
LONG CPtrCommonCtl::PrintNvImage(LONG s, LONG printCommand, LONG image, BSTR* text, LONG* ext)
{
    const LONG quality = m_ptrProperty->GetPropertyNumber(PIDXPtr_RecLetterQuality, s, 1);
    CStringEx converted;
    const LONG conversion = m_ptrProperty->GetPropertyNumber(PIDX_BinaryConversion, kWide, 1);
    if (printerkit::CPtrMisc::ConvertBstrToData(conversion, text ? *text : nullptr, converted) != 0)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // An empty text, or one that does not start with a number, gives 0: left-aligned with no
    // margin.
    const LONG n = leadingNumber(converted);
    const bool aligned = n >= kRight && n <= kLeft;
    // The station is selected first so that the justification and margin after it apply there.
    // Text "-2" sends centre, margin 0, the image, then left; text "40" sends left, margin 40, the
    // image, then margin 0.
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectSettingStation, s, s, -2);
    bytes.Append(m_rcmd->GetCommand(cmd::Justification, s, aligned ? n : kLeft));
    bytes.Append(m_rcmd->GetCommand(cmd::LeftMargin, s, aligned ? 0 : n));
    bytes.Append(m_rcmd->GetCommand(printCommand, s, image, quality));
    // For -1 and 0 nothing is added, as the image was printed with left alignment and margin 0
    // already. The values put back are these fixed defaults, not whatever was in force before the
    // command.
    if (n == kRight || n == kCentre)
        bytes.Append(m_rcmd->GetCommand(cmd::Justification, s, kLeft));
    else if (n != kLeft && n != 0)
        bytes.Append(m_rcmd->GetCommand(cmd::LeftMargin, s, 0));
    const printerkit::PTR_DATA_INFO record = OutputRecord(s, 6, 800);
    if (const LONG rc = SendCommand(bytes, record, ext, true); rc != OPOS_SUCCESS) return rc;
    // The journal gets the bytes without the printer selection, because SendCommand adds that to a
    // buffer of its own.
    if (s == kIndexReceipt && IsJournalCaptured() == 1) m_io->StoreJournal(bytes, record, printerkit::PTR_STATS_INFO{});
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::DeleteNvImageCommand(LONG key, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    const LONG s = CurrentStation();
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!(m_ptrProperty->GetPropertyNumber(stid::Bitmap, s, 1) & kNvGraphics))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    if (const LONG rc = CheckReady(s, ext); rc != OPOS_SUCCESS) return rc;
    // The printer deletes first. The two lists below drop the key once that has succeeded, so
    // after a failure they still name an image the printer may hold.
    if (const LONG rc = DeleteNvBitmap(s, key, ext); rc != OPOS_SUCCESS) return rc;
    if (m_nvInfo) m_nvInfo->RemoveImages(key);
    if (m_registeredBitmaps) m_registeredBitmaps->RemoveNVBitmaps(key);
    return OPOS_SUCCESS;
}

// ---- slip modes (120, 121, 180)

LONG CPtrCommonCtl::SetFullSlipCommand(LONG mode, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty) return notAvailable(ext);
    if (mode != 0 && mode != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG form = m_ptrProperty->GetPropertyNumber(stid::Paper, kIndexSlip, 1);
    // The slip needs bit 0x20 together with at least one of 0x40 and 0x80: a value of 0x60 passes,
    // 0x20 alone is refused.
    if (!(form & 0x20) || !(form & 0xC0)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    printerkit::CPtrBaseRotate* rotate = Rotate(kIndexSlip);
    printerkit::CPtrBasePageMode* page = PageMode(kIndexSlip);
    CPtrTransaction* transaction = Transaction(kIndexSlip);
    // The mode may not change under a slip that is printing or loaded, nor inside rotated,
    // transaction or page-mode output. A station without one of these parts counts as not being in
    // that mode.
    if (IsStateItem(kItemSlipPrinting, kIndexSlip) != 0 || IsStateItem(kItemSlipLoaded, kIndexSlip) != 0 ||
        (rotate && rotate->IsSideways() != 0) || (transaction && transaction->IsInTransaction() != 0) ||
        (page && page->IsPageMode() != 0))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    // The stored capability is the inverse of the mode: 0 sets it to 1, and 1 sets it to 0.
    // Command 180 reads it, so after 120 with mode 1 it is refused for the slip.
    m_ptrProperty->SetPropertyNumber(PIDXPtr_CapSlpFullslip, mode == 0 ? 1 : 0, kIndexSlip, 1);
    return OPOS_SUCCESS;
}

// The command is always refused: the reason says whether there is a slip to refuse.
LONG CPtrCommonCtl::RefuseSlipCommand(LONG mode, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (mode != 0 && mode != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    return fail(ext, OPOS_E_ILLEGAL,
                GetPropertyNumber(printerkit::pid::CapSlpPresent) != 0 ? OPOS_EX_NO_CAPABILITY : OPOS_EX_NO_STATION);
}

LONG CPtrCommonCtl::SetPageModeFullSlipCommand(LONG mode, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty) return notAvailable(ext);
    if (mode != 0 && mode != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // The station comes from the PageModeStation property, not from the currently selected
    // station, so the application must set that property first; any value but receipt or slip is a
    // wrong mode.
    const LONG station = m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModeStation, kWide, 1);
    LONG s = 0;
    if (station == PTR_S_RECEIPT)
        s = kIndexReceipt;
    else if (station == PTR_S_SLIP) {
        if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpFullslip, kIndexSlip, 1) == 0)
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
        s = kIndexSlip;
    } else
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (m_ptrProperty->GetPropertyNumber(stid::PageAreaSelectable, s, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // The area has to be chosen before page mode is entered. This command just stores the index
    // and sends nothing.
    if (printerkit::CPtrBasePageMode* page = PageMode(s); page && page->IsPageMode() != 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    m_ptrProperty->SetPropertyNumber(stid::PageAreaIndex, mode, s, 1);
    return OPOS_SUCCESS;
}

// ---- Code 128 (800)

LONG CPtrCommonCtl::SetCode128TypeCommand(LONG type, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || !m_options) return notAvailable(ext);
    // Bar codes at either station are enough, since the one option covers both. The capability is
    // tested before the type, so a printer without bar codes reports that even for a type out of
    // range.
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBarCode, kIndexReceipt, 1) == 0 &&
        m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpBarCode, kIndexSlip, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (type < 0 || type > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    m_options->SetOption(kOptionCode128Type, type, 0);
    return OPOS_SUCCESS;
}

// ---- printer commands (130, 131, 140, 150, 160, 301, 1001)

LONG CPtrCommonCtl::ResetMaintenanceCounterCommand(LONG counter, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    // The range is narrower than that of the read command, which goes up to 198: counter 150 can
    // be read but not reset.
    if (counter < 10 || counter > 70) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_ptrProperty->GetPropertyNumber(pid::MaintenanceCounters, -1, 1) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    return SendCommand(m_rcmd->GetCommand(cmd::MaintenanceCounterReset, kIndexReceipt, counter),
                       OutputRecord(kWide, 8, 800), ext);
}

LONG CPtrCommonCtl::ReadMaintenanceCounterCommand(LONG counter, BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    if (counter < 10 || counter > 198) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_ptrProperty->GetPropertyNumber(pid::MaintenanceCounters, -1, 1) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    CStringEx reply;
    const LONG rc = AskPrinter(m_rcmd->GetCommand(cmd::MaintenanceCounterRequest, kIndexReceipt, counter),
                               OutputRecord(kWide, 8, 848), kReplyCounter, kReplyWaitMs, &reply, ext);
    // The timeout is turned into an illegal-call result whose extended code says the output is
    // incomplete, replacing the 0 that AskPrinter left there.
    if (rc == OPOS_E_TIMEOUT) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    if (rc != OPOS_SUCCESS) return rc;
    if (text) {
        std::u16string answer;
        // The first byte of the reply is skipped and a zero byte ends the text: a lead byte, then
        // "123" and a zero, gives "123". The cast keeps a byte of 0x80 or above from being widened
        // as a negative number.
        for (size_t i = 1; i < reply.size() && reply[i] != 0; ++i) answer.push_back(static_cast<BYTE>(reply[i]));
        // The caller's string is freed and replaced, and the new one is the caller's to free. This
        // happens after a successful read, so on failure the old string stays intact; it must be
        // null or a real BSTR.
        SysFreeString(*text);
        *text = plat::com::allocBstr(answer);
    }
    return OPOS_SUCCESS;
}

// Only the sets the builder sends (ESC R 0 to 13) that the device lists; the value is kept once
// the printer has it.
LONG CPtrCommonCtl::SetInternationalCharacterSetCommand(LONG set, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    const CStringEx bytes = m_rcmd->GetCommand(cmd::InternationalSet, kIndexReceipt, set);
    // An empty result means the builder has no command for this set, which is why the bytes are
    // built before the device's own list is asked.
    if (bytes.empty() || m_ptrProperty->IsInternationalSetAvailable(set) == 0)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (const LONG rc = SendCommand(bytes, OutputRecord(kWide, 8, 800), ext); rc != OPOS_SUCCESS) return rc;
    m_ptrProperty->SetPropertyNumber(pid::InternationalSet, set, -1, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::WaitPrintCompletionCommand(LONG milliseconds, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_ptrProperty || !m_rcmd) return notAvailable(ext);
    // Zero and negative times are refused here, before the cast to an unsigned type could turn a
    // negative one into a very long wait.
    if (milliseconds <= 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_ptrProperty->GetPropertyNumber(pid::CompletionRequest, -1, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // Short waits are raised to the floor: 50 becomes 200, while 3000 stays. The reply's content
    // is not needed, so its arrival within this time is the whole answer.
    const DWORD wait = static_cast<DWORD>(std::max(milliseconds, kShortestCompletionWaitMs));
    return AskPrinter(m_rcmd->GetCommand(cmd::ProcessIdResponse, kIndexReceipt, 0),
                      OutputRecord(kWide, 8, 784), kReplyCompletion, wait, nullptr, ext);
}

LONG CPtrCommonCtl::SetPanelButtonsCommand(LONG buttons, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_rcmd) return notAvailable(ext);
    return SendCommand(m_rcmd->GetCommand(cmd::PanelButtons, kIndexReceipt, buttons),
                       OutputRecord(kWide, 8, 800), ext);
}

LONG CPtrCommonCtl::SetNetworkReconnectCommand(LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_io) return notAvailable(ext);
    const std::u16string port = PortName();
    // The name is tested directly and not through IsNetworkPort, so a name that holds both "NET"
    // and "COM" is accepted here.
    if (!contains(port, u"NET") && !contains(port, u"WIR")) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // A port that refuses the property gives a general failure, and the extended code stays 0.
    return m_io->SetPortProperty(printerkit::CSoPort::PropNetworkReconnect, 1) == OPOS_SUCCESS ? OPOS_SUCCESS
                                                                                               : OPOS_E_FAILURE;
}

// The port may pulse the drawer itself (port property 8 answering non-zero); 0: the service sends
// the pulse.
LONG CPtrCommonCtl::KickDrawerCommand(LONG pulse, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kEnabled); rc != OPOS_SUCCESS) return rc;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (IsNetworkPort() == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    if (pulse < 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // Long pulses are shortened, not refused: 800 becomes 510. Zero passes unchanged.
    pulse = std::min(pulse, kLongestPulseMs);
    if (const LONG rc = CommandChecks(kWide, ext); rc != OPOS_SUCCESS) return rc;
    // Unlike the reconnect property above, a non-zero answer here means the port has done the
    // work, and the command ends without sending bytes.
    if (m_io->SetPortProperty(printerkit::CSoPort::PropDrawerPulse, pulse) != 0) return OPOS_SUCCESS;
    // CommandChecks has already run, before the port was asked, so the bytes are put together here
    // and sent directly instead of through SendCommand, which would repeat the checks.
    CStringEx out = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexReceipt, 0);
    out.Append(m_rcmd->GetCommand(cmd::DrawerKick, kIndexReceipt, 1, pulse, pulse));
    return m_io->OutputCommand(out, OutputRecord(kWide, 8, 800), ext);
}

}   // namespace posprinterlegacy
