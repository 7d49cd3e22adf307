/*
 * Drives the label printers and their liner-free sister with one control class, where LinerFree()
 * and the V13Parts flags choose the differences. Opening builds the parts and turns options into
 * properties; claiming checks the settings, verifies the printer and sends the initial settings.
 * Feeds and cuts go to the open transaction, the asynchronous queue or straight to the printer,
 * while print calls pass a refusal test and then go to the common control. They share
 * labelFeedPending: a take-up feed inside a transaction sets it, and direct receipt output is
 * refused until the transaction closes or the output is cleared.
 */
#include "posprinter/models/wide/v13/CPtrV13Ctl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/shared/MarkStatus.h"
#include "posprinter/models/wide/v13/CPtrV13Barcode.h"
#include "posprinter/models/wide/v13/CPtrV13DevicePreparationParts.h"
#include "posprinter/models/wide/v13/CPtrV13IO.h"
#include "posprinter/models/wide/v13/CPtrV13Info.h"
#include "posprinter/models/wide/v13/CPtrV13LinerFreeBitmapCreator.h"
#include "posprinter/models/wide/v13/CPtrV13Options.h"
#include "posprinter/models/wide/v13/CPtrV13Property.h"
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"
#include "posprinter/models/wide/v13/CPtrV13StateRealtime.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "posprinter/models/wide/v13/V13SettingSteps.h"
#include "posshared/COposRegistry.h"
#include "posshared/Refusal.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace posprinter {

namespace v13parts {
const V13Parts kV13{false, false};
const V13Parts kV13Mlt{false, true};
const V13Parts kLinerFree{true, false};
const V13Parts kLinerFreeMlt{true, true};
}   // namespace v13parts

namespace {

using namespace plat::opos;

constexpr LONG kOptionPaperType = 6, kOptionLayoutType = 31, kOptionPeeler = 26, kOptionPaperWidth = 35,
               kOptionColumnMode = 38;
constexpr LONG kOptionFont = 1001;
// Both are bits of the same paper property, but each family announces its width setting with a
// different one.
constexpr LONG kWidthSettingV13 = 0x4, kWidthSettingLinerFree = 0x1;
// The first four are single bits, so a type can be tested directly against the mark-feed
// capability. kAtOnce is not a feed position: MarkFeed turns it into kCurrentTop and skips the
// asynchronous queue.
constexpr LONG kTakeUp = 1, kCutter = 2, kCurrentTop = 4, kNextTop = 8, kAtOnce = 4096;
constexpr LONG kPaperControl = 6, kLabelFeedControl = v13id::LabelFeedBit | 6;
constexpr LONG kCounterControl = 0x10000000, kCutControl = 4;
constexpr LONG kNormalOptions = 0x321;
constexpr LONG kMarkPositionReply = 6;
constexpr DWORD kMarkPositionWaitMs = 5000;
constexpr LONG kTransactionClosed = 12;
constexpr LONG kStateClaimedEnabled = 6;
constexpr LONG kInfoFirmware = 7;

// Station, control and options are what differ between this control's output records; the other
// fields stay fixed.
PTR_DATA_INFO record(LONG station, LONG control, LONG options = kNormalOptions)
{
    return PTR_DATA_INFO{station, -2, 1, control, -1, 0, options, 0};
}

using posshared::fail;

// The decimal value of a field of digits; false for an empty field, a non-digit or one above max.
bool decimalField(const std::string& field, LONG max, LONG* value)
{
    // Nine digits keep v inside a 32-bit LONG, as 999999999 is below 2147483647; a tenth digit
    // could overflow before the comparison with max. Leading zeros count towards the nine.
    if (field.empty() || field.size() > 9) return false;
    LONG v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // value is written just on success, so a refused field leaves the caller's number as it was.
    if (v > max) return false;
    *value = v;
    return true;
}

// The factory of the family's parts; every other part is the common one.
class CPtrV13InstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrV13InstanceFactory(const V13Parts& parts) : m_parts(parts) {}

    // This and the other creators answer null for a missing argument, and new with std::nothrow
    // gives null instead of throwing when memory runs out. InitClass turns a null store, command
    // builder or options object into OPOS_E_ILLEGAL.
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        if (!base) return nullptr;
        if (m_parts.linerFree)
            return m_parts.multilingual ? static_cast<CPtrBaseProperty*>(new (std::nothrow)
                                                                             CPtrV13LinerFreeMltProperty(base))
                                        : new (std::nothrow) CPtrV13LinerFreeProperty(base);
        // The cast gives the conditional a common pointer type; two unrelated derived pointers
        // would not compile.
        return m_parts.multilingual ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrV13MltProperty(base))
                                    : new (std::nothrow) CPtrV13Property(base);
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        if (!property || !*property) return nullptr;
        if (m_parts.linerFree) return new (std::nothrow) CPtrV13LinerFreeRcmd(property);
        return new (std::nothrow) CPtrV13Rcmd(property);
    }
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override
    {
        if (!property || !*property) return nullptr;
        if (m_parts.linerFree) return new (std::nothrow) CPtrV13LinerFreeOptions(deviceKey, property);
        return new (std::nothrow) CPtrV13Options(deviceKey, property);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override
    {
        if (!property || !*property || !events || !control) return nullptr;
        return devcore::MakeV13State(property, events, control, m_parts.linerFree);
    }
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                           CPtrOptions* options) override
    {
        // The label family draws bitmaps with the common creator; the liner-free sister alone has
        // one of its own.
        if (!m_parts.linerFree) return CPtrCommonInstanceFactory::CreateBitmapCreator(property, rcmd, options);
        if (!property || !*property || !rcmd || !*rcmd || !options) return nullptr;
        return new (std::nothrow) CPtrV13LinerFreeBitmapCreator(property, rcmd, options);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        // The double pointers are tested at both levels, so the state and the command builder have
        // to exist before the output object is made.
        if (!property || !*property || !state || !*state || !rcmd || !*rcmd || !options || !events || !store ||
            !*store)
            return nullptr;
        if (m_parts.linerFree)
            return new (std::nothrow) CPtrV13LinerFreeIO(property, state, rcmd, options, events, store);
        return new (std::nothrow) CPtrV13IO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        if (!property || !*property || !rcmd || !*rcmd || !io) return nullptr;
        return new (std::nothrow) CPtrV13Info(property, rcmd, io);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if (m_parts.linerFree) return new (std::nothrow) CPtrV13LinerFreeDevicePreparationParts;
        return new (std::nothrow) CPtrV13DevicePreparationParts;
    }

private:
    // A reference, not a copy: the flags have to outlive the factory, which the constants in
    // v13parts do.
    const V13Parts& m_parts;
};

}   // namespace

CPtrV13Ctl::~CPtrV13Ctl() = default;

CPtrBaseInstanceFactory* CPtrV13Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrV13InstanceFactory(Parts()); }

LONG CPtrV13Ctl::Option(LONG id) const
{
    LONG value = -1;
    // value is put back to -1 on failure because GetOption may have written to it. Callers
    // therefore see -1 both for an option that cannot be read and for a control whose options are
    // not built yet.
    if (!m_options || m_options->GetOption(id, &value) != 0) value = -1;
    return value;
}

// ---- parts

LONG CPtrV13Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    LONG dummy = 0;
    // A caller may pass no ext; the local stands in so that the code below can write to it without
    // a test.
    if (!ext) ext = &dummy;
    *ext = 0;
    // Parts that already exist are kept, so a repeated call, or one after a failure halfway,
    // builds just what is still absent.
    if (!m_factory) m_factory = CreateInstanceFactory();
    if (!m_factory) return OPOS_E_ILLEGAL;
    // The store, the builder and the options first: the presets go in before the registry's
    // custom values are applied again, and the common part builds the rest.
    const bool fresh = m_property == nullptr;
    // Taken before the store is created, since m_property is no longer null afterwards. On a later
    // call it is false, and neither the registry settings nor the presets are applied over values
    // changed in the meantime.
    if (fresh) {
        if (!(m_property = m_factory->CreateProperty(m_propertyTemplate))) return OPOS_E_ILLEGAL;
        m_property->SetUnicodeFunction(m_unicodeMode);
        m_property->ReadRegistrySettings(deviceKey);
    }
    if (!m_rcmd && !(m_rcmd = m_factory->CreateRcmd(&m_property))) return OPOS_E_ILLEGAL;
    if (!m_options && !(m_options = m_factory->CreateOptions(deviceKey, &m_property))) return OPOS_E_ILLEGAL;
    if (fresh) {
        // The options object has to exist by now. Without it Option answers -1, and the one-colour
        // presets would go in whatever paper type was configured.
        ApplyPaperTypePresets(Option(kOptionPaperType));
        if (auto* store = dynamic_cast<CPtrCommonProperty*>(m_property)) store->ReloadCustomValues(deviceKey);
        m_property->RefreshStationValues();
    }
    return CPtrCommonCtl::InitClass(deviceKey, ext);
}

void CPtrV13Ctl::ApplyPaperTypePresets(LONG paperType)
{
    // -1 counts as one-colour paper, the same as 0. Any other value outside 0 and 1 leaves the
    // store as the registry filled it.
    if (!m_property || paperType < -1 || paperType > 1) return;
    const bool twoColour = paperType == 1;
    SetProperty(stid::Cap2Color, twoColour ? 1 : 0, 0);
    SetProperty(stid::CapColor, twoColour ? 3 : 1, 0);
    // Two-colour paper halves the page limit, 1476 to 738.
    SetProperty(stid::PageMax, twoColour ? 738 : 1476, 0);
    SetProperty(stid::Bitmap, twoColour ? 0x76A : 0x66A, 0);
    SetProperty(stid::RasterBandY, 240, 0);
    const LONG kind = Property(stid::PaperMode, 0);
    // Changes bit 0x2 and keeps the rest, because bit 0x1 decides later whether the label commands
    // are allowed: 0x1 becomes 0x3 for two colours and goes back to 0x1 for one.
    SetProperty(stid::PaperMode, twoColour ? (kind | 0x2) : (kind & ~0x2), 0);
    // With two colours both families get 369. With one colour the label family gets 738 and the
    // liner-free sister the full 1476.
    SetProperty(stid::PageAreaY, twoColour ? 369 : (LinerFree() ? 1476 : 738), 0);
}

// ---- open and claim

LONG CPtrV13Ctl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    // The common open reads the service's keys, the peek range and "InternalVersion", and takes
    // OptionPaperIndex where the receipt offers the width setting (bit 1).
    const LONG r = CPtrCommonCtl::Open(deviceClass, deviceName, control);
    if (r != OPOS_SUCCESS) return r;
    const LONG settings = Property(stid::Paper, 0);
    if (LinerFree()) {
        if (settings & kWidthSettingLinerFree) {
            LONG index = Option(setupoption::PaperIndex);
            // An option that is not set counts as index 0, so the column mode and the line width
            // are both derived from a valid index.
            if (index == -1) index = 0;
            SetProperty(v13id::ColumnMode, V13LinerFreeOpenWidthMode(index, Option(kOptionColumnMode)), 0);
            SetProperty(stid::LineWidthMax, index, 0);
        }
        return OPOS_SUCCESS;
    }
    if (settings & kWidthSettingV13) {
        const LONG width = Option(kOptionPaperWidth);
        // 0 stands in for an option that is not set, so -1 does not reach the property as a width.
        SetProperty(v13id::PaperWidthMm, width == -1 ? 0 : width, 0);
    }
    return OPOS_SUCCESS;
}

void CPtrV13Ctl::OnOpenHook()
{
    // The font, layout and peeler choices below belong to the label family; the liner-free sister
    // leaves with its properties untouched.
    if (LinerFree()) return;
    if (Property(pid::MultilingualFont) == 1 && m_options) {
        std::u16string font;
        m_options->GetOptionString(kOptionFont, font);
        // The name is converted to the ANSI code page because the selection compares it with
        // narrow strings. An empty name matches none of them and ends at code page 932.
        SelectMultilingualCodePage(plat::encode(CP_ACP, font));
    }
    if (Property(stid::PaperLayoutSelectable, 0) == 1)
        V13ApplyPaperLayout(m_property, Option(kOptionLayoutType));
    // PeelerModel becomes 1 just when the printer offers the choice and the option asks for it.
    // MarkFeed and Release both act on this property later.
    if (Property(stid::PeelerSelectable, 0) == 1 && Option(kOptionPeeler) == 1)
        SetProperty(v13id::PeelerModel, 1);
}

void CPtrV13Ctl::InitDefaultOptions()
{
    if (LinerFree()) CPtrCommonCtl::InitDefaultOptions();
}

void CPtrV13Ctl::SelectMultilingualCodePage(const std::string& fontName)
{
    // The default for any name not listed below, and the comparison is exact, letter case and
    // spaces included: "THAI 3 PASS" gives 874, "Thai 3 Pass" gives 932.
    LONG codePage = 932;
    if (fontName == "CHINA GB2312" || fontName == "CHINA GB18030")
        codePage = 936;
    else if (fontName == "TAIWAN BIG-5")
        codePage = 950;
    else if (fontName == "THAI 3 PASS")
        codePage = 874;
    // Both Chinese fonts share code page 936, so the liner-free sister needs this property to tell
    // them apart. Other fonts leave it as it was.
    if (LinerFree()) {
        if (fontName == "CHINA GB2312") SetProperty(pid::Gb18030, 0);
        if (fontName == "CHINA GB18030") SetProperty(pid::Gb18030, 1);
    }
    SetProperty(pid::SingleByteMultilingual, 0);
    if (m_property) m_property->ReplaceMultiByteCodePage(codePage);
}

// The common control's parts without its image bookkeeping (this family's steps keep no NV
// images), with the control's group ("Ptrs_S" where the device key names none).
DeviceSetupParts CPtrV13Ctl::SetupParts() const
{
    DeviceSetupParts p = CPtrCommonCtl::SetupParts();
    p.images = nullptr;
    p.groupId = m_groupId;
    return p;
}

// On success ext is not an error code but a flag: 1 says that something was written to the
// printer. ReinitializeDevice reads it to decide on a second initialization.
LONG CPtrV13Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    // The power-on notification first (memory switch 1, written with the restart when off), then
    // the family's settings.
    LONG on = 0, notifyWritten = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    // The switch is written only when it is off and the MemorySwitch property is not 0; otherwise
    // a printer with the notification off goes on as it is.
    if (on == 0 && Property(pid::MemorySwitch) != 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        notifyWritten = 1;
    }
    V13Setup s(SetupParts());
    LONG changed = 0;
    // The settings step reports its own writes in changed, which is why the notification's write
    // is remembered separately and the two are joined at the end.
    r = V13CheckPrinterSettings(s, SetupRoad::Claim, LinerFree(), &changed, ext);
    if (r != OPOS_SUCCESS) return r;
    *ext = changed != 0 || notifyWritten != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrV13Ctl::InitializeDevice(LONG* ext) { return CPtrCommonCtl::InitializeDevice(ext); }

// model stays -1 in this family; the outcome of the check is in the return value and ext.
LONG CPtrV13Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    V13Setup s(SetupParts());
    return V13VerifyDevice(s, LinerFree(), ext);
}

LONG CPtrV13Ctl::SetupDevice(LONG* ext)
{
    *ext = 0;
    V13Setup s(SetupParts());
    const LONG r = V13SendInitialSettings(s, ext);
    if (r != OPOS_SUCCESS) return r;
    // The state moves on only after the initial settings went out without error, so a failed setup
    // does not mark the printer as initialized.
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

LONG CPtrV13Ctl::GetRealtimeStatus(LONG* ext)
{
    *ext = 0;
    // The checker is built for this one call and gets the addresses of the control's own part
    // pointers; it does not take the parts over.
    std::unique_ptr<CPtrV13StateRealtime> realtime;
    if (LinerFree())
        realtime = std::make_unique<CPtrV13LinerFreeStateRealtime>(&m_property, &m_rcmd, &m_io);
    else
        realtime = std::make_unique<CPtrV13StateRealtime>(&m_property, &m_rcmd, &m_io);
    return realtime->CheckRealtimeStatus(ext);
}

LONG CPtrV13Ctl::ReinitializeDevice(LONG* ext)
{
    const LONG r = CPtrCommonCtl::ReinitializeDevice(ext);
    // A label waiting at the peeler is no reason to give up the printer: the claim goes on.
    if (r != OPOS_SUCCESS && *ext == OPOS_EX_LABEL_STATUS) {
        *ext = 0;
        const bool claimed = m_claimed != 0;
        if (!claimed) return r;
        // From here the claim's steps are run again in their order: initialize, check settings,
        // verify, set up, and then send the images again. The first failure ends the sequence with
        // that step's code.
        LONG init = InitializeDevice(ext);
        if (init != OPOS_SUCCESS) return init;
        if (const LONG c = CheckDeviceSettings(ext); c != OPOS_SUCCESS) return c;
        // ext is 1 here when the settings check wrote something. The printer is then initialized
        // once more before it is verified.
        if (*ext != 0 && (init = InitializeDevice(ext)) != OPOS_SUCCESS) return init;
        LONG model = -1;
        if (const LONG v = VerifyDevice(&model, ext); v != OPOS_SUCCESS) return v;
        if (const LONG v = SetupDevice(ext); v != OPOS_SUCCESS) return v;
        // The images go last, after both possible initializations and the initial settings; calls
        // 0 and 1 must both succeed.
        if (const LONG v = ResendDownloadImages(0, ext); v != OPOS_SUCCESS) return v;
        if (const LONG v = ResendDownloadImages(1, ext); v != OPOS_SUCCESS) return v;
        if (m_io) m_io->PrepareReply(103, 1);
        return OPOS_SUCCESS;
    }
    return r;
}

LONG CPtrV13Ctl::ClearOutput(LONG* ext)
{
    *ext = 0;
    DropPendingOutput();
    // The feed that set this went away with the dropped output. Left at 1, it would make the next
    // transaction refuse its first print.
    labelFeedPending = 0;
    LONG data = 0, recoverExt = 0;
    BSTR text = nullptr;
    // What the recovery reports is received in locals and dropped: clearing the output succeeds
    // whether or not an error was pending.
    RecoverFromError(&data, &text, &recoverExt);
    // The text comes back as a BSTR that this method owns, so it is freed here.
    if (text) SysFreeString(text);
    return OPOS_SUCCESS;
}

LONG CPtrV13Ctl::Release(LONG* ext)
{
    // On the peeler model the paper is fed to the current top before the common release, while the
    // control still has the printer. The result is ignored so that a refused feed cannot stop the
    // release.
    if (Property(v13id::PeelerModel) == 1) {
        LONG ignored = 0;
        MarkFeed(kAtOnce, &ignored);
    }
    return CPtrCommonCtl::Release(ext);
}

// ---- label feeding and cutting

bool CPtrV13Ctl::RefusedByLabelFeed(LONG stationIndex, LONG* ext)
{
    // All three conditions have to hold: a take-up feed is pending, the output is for the receipt
    // (index 0) and its transaction is still open. ext is written just when the answer is true, so
    // callers can go on with their own value otherwise.
    if (labelFeedPending != 1 || stationIndex != 0) return false;
    if (!m_transaction[0] || !m_transaction[0]->IsInTransaction()) return false;
    *ext = OPOS_EX_WRONG_MODE;
    return true;
}

LONG CPtrV13Ctl::SendReceipt(const CStringEx& bytes, LONG control, LONG* ext)
{
    // Direct output is refused with OPOS_E_BUSY unless the control is idle, so it cannot run ahead
    // of output still in progress.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(bytes, record(0, control), ext);
}

LONG CPtrV13Ctl::CheckMarkPosition(LONG type, LONG* ext)
{
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, 0, 0);
    // The printer selection and the status request travel as one block, and the reply is awaited
    // for at most 5000 ms.
    request.Append(m_rcmd->GetCommand(CPtrV13FamilyRcmd::kMarkFeedStatusRequest, 0, 0));
    CStringEx reply;
    if (const LONG r = AskPrinter(request, kMarkPositionReply, PTR_DATA_INFO{-1, -2, 1, 8, -1, 0, 0x350, 0},
                                  kMarkPositionWaitMs, &reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // Without a state object this is false, the same as when state 42 does not compare as 0.
    const bool noLabelWaits = m_state && m_state->IsState(42, 0) == 0;
    return MarkFeedRefused(reply, type, noLabelWaits) ? fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE) : OPOS_SUCCESS;
}

LONG CPtrV13Ctl::MarkFeed(LONG type, LONG* ext)
{
    *ext = 0;
    bool atOnce = false;
    // Replaced before the checks, so an immediate feed has to pass the same capability test as an
    // ordinary kCurrentTop.
    if (type == kAtOnce) {
        type = kCurrentTop;
        atOnce = true;
    }
    // Exactly one position may be asked for. A combination such as 3, take-up and cutter together,
    // is a bad first argument although both bits exist.
    if (type != kTakeUp && type != kCutter && type != kCurrentTop && type != kNextTop)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // A capability of 0x5, for example, lets types 1 and 4 through and refuses 2 and 8.
    if ((Property(stid::CapRecMarkFeed, 0) & type) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    const bool labelPaper = Property(v13id::TypeInformation) == 1;
    // On label paper a take-up feed cannot be mixed with text being collected for sideways
    // printing; the other feed types are not stopped by it.
    if (labelPaper && type == kTakeUp && m_rotate[0] && m_rotate[0]->IsSideways())
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const CStringEx bytes = m_rcmd->GetCommand(cmd::MarkFeed, 0, type);
    if (m_transaction[0] && m_transaction[0]->IsInTransaction()) {
        // After a pending take-up feed the transaction accepts no second feed, so the label
        // waiting at the peeler stays the last thing in it.
        if (labelFeedPending == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        m_transaction[0]->AddData(bytes, record(0, kLabelFeedControl));
        // Set after the feed's bytes are in the transaction, so the feed itself is not refused. It
        // takes the peeler model, label paper and the take-up type together; any other feed leaves
        // the transaction open for more output.
        if (Property(v13id::PeelerModel) == 1 && labelPaper && type == kTakeUp) labelFeedPending = 1;
        return OPOS_SUCCESS;
    }
    if (!Property(pid::AsyncMode) || atOnce) {
        // The printer is asked for its mark position only on this direct road. Take-up and cutter
        // feeds on paper other than labels go out without the question.
        if (type == kCurrentTop || type == kNextTop || labelPaper)
            if (const LONG r = CheckMarkPosition(type, ext); r != OPOS_SUCCESS) return r;
        return SendReceipt(bytes, kLabelFeedControl, ext);
    }
    if (m_async) m_async->AddJob(bytes, record(0, kLabelFeedControl));
    return OPOS_SUCCESS;
}

LONG CPtrV13Ctl::CutPaper(LONG percentage, LONG* ext)
{
    *ext = 0;
    // The cast covers both ends in one comparison: -1 becomes 4294967295 and is refused like 101.
    if (static_cast<uint32_t>(percentage) > 100) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (Property(stid::CapPresent, 0) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (Property(stid::CapRecPapercut, 0) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (m_pageMode[0] && m_pageMode[0]->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    // Zero cuts nothing, but it stands after the checks, so a cut of 0 in page mode or on a
    // printer without a cutter is still an error.
    if (percentage == 0) return OPOS_SUCCESS;
    const CStringEx bytes = m_rcmd->GetCommand(cmd::Cut, 0, percentage);
    if (m_transaction[0] && m_transaction[0]->IsInTransaction()) {
        // A cut after a pending take-up feed is refused like any other output in that transaction.
        if (labelFeedPending == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        m_transaction[0]->AddData(bytes, record(0, kPaperControl));
        return OPOS_SUCCESS;
    }
    // In asynchronous mode the idle test of SendReceipt does not apply: the cut joins the queue
    // behind earlier jobs.
    if (Property(pid::AsyncMode)) {
        if (m_async) m_async->AddJob(bytes, record(0, kPaperControl));
        return OPOS_SUCCESS;
    }
    return SendReceipt(bytes, kPaperControl, ext);
}

LONG CPtrV13Ctl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    if (command >= 200 && command <= 204) return HandleLabelDirectIO(command, data, text, ext);
    if (command == 501) {
        // A null data pointer counts as 0, which passes through the checks and then cuts nothing.
        if (!LinerFree()) return CutAtPosition(data ? *data : 0, ext);
        // The state is checked first, so a liner-free printer that is not ready for output reports
        // that and not the unsupported command.
        if (const LONG r = CheckState(kStateClaimedEnabled); r != OPOS_SUCCESS) return r;
        return NotSupported(ext);
    }
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

LONG CPtrV13Ctl::HandleLabelDirectIO(LONG command, LONG* number, BSTR* text, LONG* ext)
{
    *ext = 0;
    // These commands need bit 0x1 of the paper mode. The refusal differs by command: 200 reports a
    // lacking capability, 201 to 204 an unsupported function.
    if ((Property(stid::PaperMode, 0) & 0x1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, command == 200 ? OPOS_EX_NO_CAPABILITY : OPOS_EX_NOT_SUPPORTED);
    const LONG n = number ? *number : 0;
    std::string input;
    // Only these two commands read the text; for the others its content is not looked at and
    // cannot cause an error.
    if (command == 201 || command == 202) {
        CStringEx converted;
        if (ConvertDirectIoText(text, converted) != 0) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
        input.assign(converted.begin(), converted.end());
    }
    CStringEx bytes;
    switch (command) {
    case 200: bytes = m_rcmd->GetCommand(cmd::MarkFeed, 0, kTakeUp); break;
    case 201: {
        if (n < 0 || n > 2) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
        LONG value = 0;
        // The text has to be a single digit from 0 to 5: "5" passes, "6" exceeds the limit and
        // "05" has one character too many.
        if (input.size() != 1 || !decimalField(input, 5, &value)) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
        bytes = m_rcmd->GetCommand(cmd::CounterPrintMode, 0, value, n);
        break;
    }
    case 202: {
        std::vector<std::string> fields;
        size_t start = 0;
        // Empty parts are kept, so the field count shows every semicolon: "1;2;;4;5" gives five
        // fields and fails on the empty third, while "1;2;3;4;5;" gives six and fails on the
        // count.
        for (;;) {
            const size_t semi = input.find(';', start);
            fields.push_back(input.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        // The limits stand in the order of the fields: the first, second and fifth may go to
        // 65535, the third and fourth to 255.
        static constexpr LONG kMax[5] = {65535, 65535, 255, 255, 65535};
        LONG v[5] = {};
        if (fields.size() != 5) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
        for (size_t i = 0; i < 5; ++i)
            if (!decimalField(fields[i], kMax[i], &v[i])) return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
        bytes = m_rcmd->GetCommand(cmd::CounterModeB, 0, v[0], v[1], v[2], v[3], v[4]);
        break;
    }
    case 203: bytes = m_rcmd->GetCommand(cmd::CounterPrint, 0, 0); break;
    // Reached by 204 alone, since DirectIO sends nothing outside 200 to 204 here.
    default:
        if (n < 0 || n > 65535) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
        bytes = m_rcmd->GetCommand(cmd::CounterSet, 0, n);
        break;
    }
    // The label commands go straight out even with a transaction open or asynchronous mode on, and
    // are refused as busy when the control is not idle.
    return SendReceipt(bytes, kCounterControl, ext);
}

LONG CPtrV13Ctl::CutAtPosition(LONG amount, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kStateClaimedEnabled); r != OPOS_SUCCESS) return r;
    // A version that cannot be read, or a store of another type, leaves this true; only a version
    // the store rejects turns the cut down.
    bool firmwareAllows = true;
    LONG version = 0;
    if (CPtrBaseInfo* info = PrinterInfo(); info && info->GetInfoNumber(kInfoFirmware, &version) == OPOS_SUCCESS)
        if (auto* store = dynamic_cast<CPtrV13FamilyProperty*>(m_property))
            firmwareAllows = store->IsVersionSupported(2, version);
    // The paper mode test is the reverse of the one for the label commands: with bit 0x1 set those
    // are allowed and this cut is not.
    if (Property(stid::CapRecPapercut, 0) == 0 || (Property(stid::PaperMode, 0) & 0x1) != 0 ||
        !firmwareAllows)
        return NotSupported(ext);
    // The amount is the second argument of DirectIO, hence the 2. A negative one becomes a large
    // unsigned number and fails the same test.
    if (static_cast<uint32_t>(amount) > 100) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    // As in CutPaper, 0 succeeds without output, but only after the state, capability and firmware
    // checks.
    if (amount == 0) return OPOS_SUCCESS;
    return SendReceipt(m_rcmd->GetCommand(CPtrV13FamilyRcmd::kCutAtPosition, 0, amount), kCutControl, ext);
}

// ---- print routes

LONG CPtrV13Ctl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    *ext = 0;
    // Text the rotation or the page collects waits there; it is refused when it would join.
    const bool collected = (m_rotate[0] && m_rotate[0]->IsSideways()) || (m_pageMode[0] && m_pageMode[0]->IsPageMode());
    // Collected text is let through here and meets the same refusal in FlushRotatedData if a feed
    // is still pending by then.
    if (station == PTR_S_RECEIPT && !collected && RefusedByLabelFeed(0, ext)) return OPOS_E_ILLEGAL;
    return CPtrCommonCtl::PrintNormal(station, data, ext);
}

bool CPtrV13Ctl::GraphicRefusedByLabelFeed(LONG station, bool barcode, LONG* ext)
{
    if (station != PTR_S_RECEIPT) return false;
    // A page collects bitmaps and barcodes alike, so nothing would join the transaction yet.
    if (m_pageMode[0] && m_pageMode[0]->IsPageMode()) return false;
    // Sideways printing collects a graphic only when its rotation covers that kind. With barcode
    // rotation alone, a barcode waits and is let through, while a bitmap would go out now and is
    // refused after a pending feed.
    if (CPtrRotate* rotate = m_rotate[0];
        rotate && rotate->IsSideways() && (barcode ? rotate->IsBarcodeRotation() : rotate->IsBitmapRotation()))
        return false;
    return RefusedByLabelFeed(0, ext);
}

LONG CPtrV13Ctl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    *ext = 0;
    if (GraphicRefusedByLabelFeed(station, false, ext)) return OPOS_E_ILLEGAL;
    return CPtrCommonCtl::PrintBitmap(station, fileName, width, alignment, ext);
}

LONG CPtrV13Ctl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                                   LONG* ext)
{
    *ext = 0;
    if (GraphicRefusedByLabelFeed(station, false, ext)) return OPOS_E_ILLEGAL;
    return CPtrCommonCtl::PrintMemoryBitmap(station, data, type, width, alignment, ext);
}

LONG CPtrV13Ctl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                              LONG alignment, LONG textPosition, LONG* ext)
{
    *ext = 0;
    if (GraphicRefusedByLabelFeed(station, true, ext)) return OPOS_E_ILLEGAL;
    return CPtrCommonCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
}

LONG CPtrV13Ctl::FlushRotatedData(LONG stationIndex, LONG* ext)
{
    // An empty collection is not refused, as flushing it adds nothing after the pending feed.
    if (stationIndex == 0 && m_rotate[0] && !m_rotate[0]->IsEmpty() && RefusedByLabelFeed(0, ext))
        return OPOS_E_ILLEGAL;
    return CPtrCommonCtl::FlushRotatedData(stationIndex, ext);
}

LONG CPtrV13Ctl::FlushSlipData(LONG* ext)
{
    const LONG r = CPtrCommonCtl::FlushSlipData(ext);
    // Cleared whatever the common call returned, in contrast to TransactionPrint, which keeps it
    // after a failure.
    labelFeedPending = 0;
    return r;
}

// ---- barcodes

std::unique_ptr<CPtrBaseBarcode> CPtrV13Ctl::MakeBarcodeBuilder(LONG symbology, LONG stationIndex)
{
    CPtrBaseProperty** property = &m_property;
    CPtrCommonRcmd** rcmd = &m_rcmd;
    // The kinds both families share are settled first and do not depend on the resolution.
    switch (symbology) {
    case PTR_BCS_PDF417: return std::make_unique<CPtrBarcodePDF>(property, rcmd, m_options);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_MAXICODE_MODE3:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6: return std::make_unique<CPtrBarcodeMAXI>(property, rcmd, m_options);
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return std::make_unique<CPtrBarcodeQR>(property, rcmd, m_options);
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST: return std::make_unique<CPtrBarcodeRSS>(property, rcmd, m_options);
    default: break;
    }
    // On the liner-free sister these kinds are not recognised and fall through to the
    // one-dimensional builders below.
    if (!LinerFree()) {
        if (symbology == PTR_BCS_UQRCODE) return std::make_unique<CPtrBarcodeQR>(property, rcmd, m_options);
        if (symbology == PTR_BCS_AZTEC) return std::make_unique<CPtrBarcodeAztec>(property, rcmd, m_options);
        if (symbology == PTR_BCS_DATAMATRIX)
            return std::make_unique<CPtrBarcodeDatamatrix>(property, rcmd, m_options);
        // Only the upper 16 bits name the composite kind, so codes that differ in the lower 16
        // bits get the same builder.
        if ((symbology >> 16) == PTR_BCS_COMPOSITE)
            return std::make_unique<CPtrBarcodeComposite>(property, rcmd, m_options);
    }
    // The resolution picks the one-dimensional builder: 360 and above, below 180, and the range
    // between. At 203, for example, both tests fail and FeatureFlag decides between this family's
    // width tables and the common builder.
    const LONG dpi = Property(stid::DpiX, stationIndex);
    if (dpi >= 360) return std::make_unique<CPtrBarcode360>(property, rcmd, m_options);
    if (dpi < 180) return std::make_unique<CPtrBarcode80>(property, rcmd, m_options);
    if (Property(v13id::FeatureFlag) == 1) return std::make_unique<CPtrV13Barcode>(property, rcmd, m_options);
    return std::make_unique<CPtrBarcode>(property, rcmd, m_options);
}

bool CPtrV13Ctl::PageSymbolWithoutText(LONG symbology) const
{
    if (symbology == PTR_BCS_PDF417 || symbology == PTR_BCS_MAXICODE) return true;
    // A range test on the numeric codes: any symbology from MaxiCode mode 3 up to QR model 2
    // counts, the ends included.
    if (symbology >= PTR_BCS_MAXICODE_MODE3 && symbology <= PTR_BCS_QRCODE_MODEL2) return true;
    return !LinerFree() && (symbology == PTR_BCS_DATAMATRIX || symbology == PTR_BCS_UQRCODE);
}

LONG CPtrV13Ctl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    const bool ending = control == kTransactionClosed && station == PTR_S_RECEIPT;
    const LONG r = CPtrCommonCtl::TransactionPrint(station, control, ext);
    // The flag is dropped only when the close succeeded and the transaction is really over. After
    // a failed close it stays, and further direct receipt output in that transaction is still
    // refused.
    if (ending && r == OPOS_SUCCESS && !(m_transaction[0] && m_transaction[0]->IsInTransaction()))
        labelFeedPending = 0;
    return r;
}

LONG CPtrV13Ctl::TransactionExtraControl(LONG stationIndex)
{
    // The bit is the one a direct feed carries in kLabelFeedControl, so a transaction holding a
    // take-up feed is marked the same way. TransactionPrint clears the flag after the common call
    // returns, so it still stands while that call runs.
    return stationIndex == 0 && labelFeedPending == 1 ? v13id::LabelFeedBit : 0;
}

}   // namespace posprinter
