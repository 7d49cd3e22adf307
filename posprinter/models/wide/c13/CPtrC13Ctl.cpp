/*
 * Runs the wide printers' control from one row of settings per family: the control asks Family()
 * for the row, and the part factory makes the printer's parts from the function pointers in it.
 * Opening writes the paper presets and the font choice into the property object; claiming reads
 * and writes the device settings and folds the changes into one restart flag. The identity check
 * adjusts the width mode, code page and character set to what the printer reports. The C13KP's
 * buzzer call blocks until the printer answers, fails or runs out of time.
 */
#include "posprinter/models/wide/c13/CPtrC13Ctl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "posprinter/models/wide/c13/CPtrC13DevicePreparationParts.h"
#include "posprinter/models/wide/c13/CPtrC13KPText.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "posprinter/models/wide/c13/CPtrC13Property.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionMultilingualFont = 1001;

constexpr LONG kInfoRomVersion = 7, kInfoFirmware = 9, kInfoFont = 13;

// The buzzer: its capability, the block reply kind, the output record, the state items (4 offline,
// 8 reset, 5 back and ready), the port's pending output and the waits.
constexpr LONG kReplyBlock = 6;
constexpr PTR_DATA_INFO kBuzzerRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr LONG kItemOffline = 4, kItemReset = 8, kItemReady = 5, kPortPending = 2;
constexpr DWORD kBuzzerPollMs = 100, kSettlePollMs = 50;

// Strips blanks and tabs from the end only; a string of nothing else becomes empty.
std::string trimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// These small templates give each part class a plain function whose address fits in a family's
// row. With nothrow, a failed allocation yields a null pointer instead of an exception.
template <class P> CPtrBaseProperty* property(CSoProperty* base) { return new (std::nothrow) P(base); }
template <class R> CPtrCommonRcmd* rcmd(CPtrBaseProperty** holder) { return new (std::nothrow) R(holder); }
template <class IO>
CPtrIO* io(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
           COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    return new (std::nothrow) IO(property, state, rcmd, options, events, store);
}
template <class I> CPtrCommonInfo* info(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    return new (std::nothrow) I(property, rcmd, io);
}
template <class P> CPtrDevicePreparationParts* parts() { return new (std::nothrow) P; }

// The family's part factory: its property object, builder, port and information parts,
// preparation parts and, for the C132, its grey-scale gradation; the common parts for the rest.
class CPtrWideInstanceFactory : public CPtrC132InstanceFactory {
public:
    explicit CPtrWideInstanceFactory(const WideFamily& family) : m_family(family) {}

    // makeProperty, makeRcmd and makeParts are called without a null test, so each row must set
    // them. Only makeIO and makeInfo may be null.
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override { return m_family.makeProperty(base); }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override { return m_family.makeRcmd(property); }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
                     COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        // A null pointer in the row selects the common port part, as in the C13 row; CreateInfo
        // follows the same rule.
        return m_family.makeIO ? m_family.makeIO(property, state, rcmd, options, events, store)
                               : CPtrCommonInstanceFactory::CreateIO(property, state, rcmd, options, events, store);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        return m_family.makeInfo ? m_family.makeInfo(property, rcmd, io)
                                 : CPtrCommonInstanceFactory::CreateInfo(property, rcmd, io);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override { return m_family.makeParts(); }
    // The C13KP's text part and its receipt's rotation and page-mode parts.
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override
    {
        // The C13KP part is made only when every holder, and the object behind each double
        // pointer, is present. Otherwise the common factory gets the call with the arguments
        // unchanged.
        if (!ownText() || !property || !*property || !rcmd || !*rcmd || !bitmaps || !options || !*options)
            return CPtrCommonInstanceFactory::CreateText(property, rcmd, bitmaps, options);
        return new (std::nothrow) CPtrC13KPText(property, rcmd, bitmaps, options);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        // Only station 0 gets the C13KP's rotation part, and the text part must exist by then.
        // Page mode below has the same conditions.
        if (!ownText() || station != 0 || !property || !*property || !rcmd || !*rcmd || !text || !*text)
            return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
        return new (std::nothrow) CPtrC13KPRotate(station, property, rcmd, text);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override
    {
        if (!ownText() || station != 0 || !property || !*property || !rcmd || !*rcmd || !text || !*text)
            return CPtrCommonInstanceFactory::CreatePageMode(station, property, rcmd, text);
        return new (std::nothrow) CPtrC13KPPageMode(station, property, rcmd, text);
    }
    CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) override
    {
        // The base class is the C132 factory, so a family without the gradation has to name the
        // common factory explicitly; simply inheriting the method would give it the C132's part.
        return m_family.gradationGrayscale ? CPtrC132InstanceFactory::CreateGradationGrayscale(property)
                                           : CPtrCommonInstanceFactory::CreateGradationGrayscale(property);
    }

private:
    // The barcode kind doubles as the mark of the C13KP: a row that carries it also gets the own
    // text, rotation and page-mode parts here, and the own buzzer sequence in SoundBuzzer.
    bool ownText() const { return m_family.barcodes == WideBarcodes::C13KP; }

    // Held by reference, so the row must outlive the factory. The rows below are namespace-scope
    // objects and last as long as the program.
    const WideFamily& m_family;
};

}   // namespace

// The families' rows.
const WideFamily kWideC13Rules{&property<CPtrC13Property>,
                            &rcmd<CPtrC13Rcmd>,
                            nullptr,
                            nullptr,
                            &parts<CPtrC13DevicePreparationParts>,
                            WideBarcodes::C13,
                            1642,
                            1898,
                            831,
                            415,
                            WideWidthRule::ThreePapers,
                            true,
                            true,
                            false,
                            true,
                            false,
                            false,
                            false,
                            false,
                            false};
// Copies the C13 row and changes only the property class. Objects in one source file are
// initialised in the order of their definitions, so the copied row has to stay above this one.
const WideFamily kWideC13MltRules = [] {
    WideFamily f = kWideC13Rules;
    f.makeProperty = &property<CPtrC13MltProperty>;
    return f;
}();
// The values are matched to WideFamily's members by position. Two neighbouring numbers or flags
// that change places still compile, so a member added or moved there must be followed in each row
// written out here.
const WideFamily kWideC132Rules{&property<CPtrC132Property>,
                             &rcmd<CPtrC132Rcmd>,
                             &io<CPtrC132IO>,
                             &info<CPtrC132Info>,
                             &parts<CPtrC132DevicePreparationParts>,
                             WideBarcodes::C132,
                             1658,
                             1914,
                             831,
                             415,
                             WideWidthRule::TwoPapers,
                             false,
                             false,
                             false,
                             false,
                             true,
                             true,
                             false,
                             true,
                             true};
// Differs from the C132 row in four members: the property and preparation classes, and the two
// flags that switch on the firmware-variant and character-set steps in VerifyDevice.
const WideFamily kWideC132MltRules = [] {
    WideFamily f = kWideC132Rules;
    f.makeProperty = &property<CPtrC132MltProperty>;
    f.makeParts = &parts<CPtrC132MltDevicePreparationParts>;
    f.firmwareVariant = true;
    f.characterSetStep = true;
    return f;
}();
// Has its own port part but a null information entry, so the common information part is used.
const WideFamily kWideC13KPRules{&property<CPtrC13KPProperty>,
                              &rcmd<CPtrC13KPRcmd>,
                              &io<CPtrC13KPIO>,
                              nullptr,
                              &parts<CPtrC13KPDevicePreparationParts>,
                              WideBarcodes::C13KP,
                              1642,
                              1898,
                              1662,
                              831,
                              WideWidthRule::ThreePapers,
                              true,
                              true,
                              false,
                              false,
                              false,
                              false,
                              true,
                              false,
                              false};

CPtrWideCtl::~CPtrWideCtl() = default;
CPtrC13Ctl::~CPtrC13Ctl() = default;
CPtrC13MltCtl::~CPtrC13MltCtl() = default;
CPtrC132Ctl::~CPtrC132Ctl() = default;
CPtrC132MltCtl::~CPtrC132MltCtl() = default;
CPtrC13KPCtl::~CPtrC13KPCtl() = default;
CPtrC13KPAnkCtl::~CPtrC13KPAnkCtl() = default;
CPtrC13KPMltCtl::~CPtrC13KPMltCtl() = default;

CPtrBaseInstanceFactory* CPtrWideCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrWideInstanceFactory(Family());
}

// ---- open

void CPtrWideCtl::ApplyPaperTypePresets(LONG option)
{
    // An option of -1 (not set) counts as 0 and gives the one-colour values, 1 gives the
    // two-colour values, and any other number leaves all properties as they are.
    const WideFamily& f = Family();
    if (option == -1 || option == 0) {
        SetProperty(stid::Cap2Color, 0, 0);
        SetProperty(stid::CapColor, 1, 0);
        SetProperty(stid::PageMax, 1662, 0);
        SetProperty(stid::Bitmap, f.bitmapMono, 0);
        // Clears one bit and keeps the rest, so a mode of 3 becomes 1. The two-colour branch
        // replaces the whole value with 2.
        SetProperty(stid::PaperMode, Property(stid::PaperMode, 0) & ~0x2, 0);
        SetProperty(stid::PageAreaY, f.symbolMono, 0);
    } else if (option == 1) {
        SetProperty(stid::Cap2Color, 1, 0);
        SetProperty(stid::CapColor, 3, 0);
        SetProperty(stid::PageMax, 831, 0);
        SetProperty(stid::Bitmap, f.bitmapTwoColour, 0);
        // The raster band is written only in this branch; the one-colour branch leaves the values
        // already there.
        SetProperty(stid::RasterBandX, 1024, 0);
        SetProperty(stid::RasterBandY, 256, 0);
        SetProperty(stid::PaperMode, 2, 0);
        SetProperty(stid::PageAreaY, f.symbolTwoColour, 0);
    }
}

void CPtrWideCtl::OnInitClassDone()
{
    CPtrCommonCtl::OnInitClassDone();
    if (!m_property) return;
    LONG option = -1;
    // A missing options object or a failed read both end as -1, which selects the one-colour
    // presets.
    if (!m_options || m_options->GetOption(setupoption::PaperType, &option) != 0) option = -1;
    ApplyPaperTypePresets(option);
    // Comes after the presets, so whatever the reload writes for this device name stays; in the
    // other order the presets would overwrite it. The station values are refreshed last, when both
    // have been written.
    m_property->ReloadCustomValues(m_deviceName);
    m_property->RefreshStationValues();
}

void CPtrWideCtl::OnOpenHook()
{
    // The font option matters only when the multilingual font property is exactly 1. If the option
    // cannot be read, the code page and font modes stay untouched.
    if (Property(pid::MultilingualFont) != 1 || !m_options) return;
    std::u16string text;
    if (m_options->GetOptionString(kOptionMultilingualFont, text) != 0) return;
    const std::string font = plat::toUtf8(text);
    // On families with font modes these three names set properties instead of a code page: THAI 1
    // PASS sets ThaiOnePass to 1, VIETNAMESE sets it to 0. The match is exact, including letter
    // case. The early return matters, because SelectMultilingualCodePage can set
    // SingleByteMultilingual back to 0.
    if (Family().fontModes && (font == "THAI 3 PASS" || font == "VIETNAMESE" || font == "THAI 1 PASS")) {
        SetProperty(pid::ThaiOnePass, font == "THAI 1 PASS" ? 1 : 0);
        SetProperty(pid::SingleByteMultilingual, 1);
        return;
    }
    SelectMultilingualCodePage(font);
}

void CPtrWideCtl::SelectMultilingualCodePage(const std::string& fontName)
{
    if (!m_property) return;
    const FontChoice choice = ChooseFontCodePage(FontNames::SingleByte, fontName);
    // Choosing a code page by font name ends the single-byte mode, except on families whose row
    // keeps it.
    if (!Family().keepsSingleByteMode) SetProperty(pid::SingleByteMultilingual, 0);
    m_property->ReplaceMultiByteCodePage(choice.codePage);
}

LONG CPtrWideCtl::IsAutoPowerPort() { return Family().drawerKickAnywhere ? 1 : CPtrCommonCtl::IsAutoPowerPort(); }

// ---- claim

LONG CPtrWideCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    // Each step writes its own result into ext, so a change has to be remembered in restarted
    // before the next step overwrites it. If the memory switch is rewritten with ext 1 and the
    // width write then reports 0, the call still ends with ext 1. The first failure returns at
    // once with that step's code in ext, and the later settings are neither read nor written.
    LONG on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    bool restarted = false;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        restarted = *ext != 0;
    }
    LONG index = -1;
    // The index read here is what WritePaperWidth is given, so the read must come first; the paper
    // type below is handled the same way.
    if ((r = ReadPaperWidth(&index, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperWidth(index, ext)) != OPOS_SUCCESS) return r;
    restarted = restarted || *ext != 0;
    LONG type = -1;
    if ((r = CheckCustomValue116(&type, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperType(type, ext)) != OPOS_SUCCESS) return r;
    restarted = restarted || *ext != 0;
    if ((r = ReadBarcodeWidthMode(ext)) != OPOS_SUCCESS) return r;
    if (Family().multilingualSetting) {
        LONG value = 0;
        if ((r = ReadCustomValue7(&value, ext)) != OPOS_SUCCESS) return r;
        ApplyCustomValue();
    }
    *ext = restarted ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrWideCtl::ReadPaperWidth(LONG* index, LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadPaperWidth(setup, Family().width, index, ext);
}

LONG CPtrWideCtl::WritePaperWidth(LONG index, LONG* ext)
{
    *ext = 0;
    // A family that does not write the width succeeds with ext 0 before the port is looked at, so
    // a missing port is an error only for the others.
    if (!Family().writesWidth) return OPOS_SUCCESS;
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    LONG changed = 0;
    const LONG r = WideWritePaperWidth(setup, *m_io, index, SetupRoad::Claim, &changed, ext);
    // On success ext carries the changed flag that CheckDeviceSettings collects; on failure it
    // keeps the error code from the write.
    if (r == OPOS_SUCCESS) *ext = changed;
    return r;
}

LONG CPtrWideCtl::CheckCustomValue116(LONG* type, LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadPaperType(setup, type, ext);
}

LONG CPtrWideCtl::WritePaperType(LONG currentType, LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    // The write gets the address of a local copy, so the type held by the caller does not change.
    LONG changed = 0, type = currentType;
    const LONG r = WideWritePaperType(setup, *m_io, &type, SetupRoad::Claim, &changed, ext);
    if (r == OPOS_SUCCESS) *ext = changed;
    return r;
}

LONG CPtrWideCtl::ReadBarcodeWidthMode(LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadBarcodeWidthMode(setup, ext);
}

void CPtrWideCtl::CheckBarcodeWidthMode(LONG version)
{
    // The cast finds only property objects built on WideWidthMode over CPtrCompactProperty; for
    // others, or with no property object, it gives null and nothing happens. When the version
    // fails the level check, the mode goes to 0 and the C13KP's barcode builder falls back to the
    // common widths.
    auto* store = dynamic_cast<WideWidthMode<CPtrCompactProperty>*>(m_property);
    if (store && !store->CheckVersionLevel(1, version)) SetProperty(wideid::BarcodeWidthMode, 0);
}

LONG CPtrWideCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    // With an information kind of 0 the printer is not asked and the call succeeds. The model
    // stays at -1 on every path through this method.
    DeviceSetup setup = Setup();
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info || !m_property) return OPOS_E_ILLEGAL;
    const WideFamily& f = Family();
    LONG last = OPOS_SUCCESS;
    // Past this check nothing fails the call: a firmware or font query that goes wrong only skips
    // or defaults its own step.
    const LONG r = CheckPrinterIdentity(setup, *info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (f.firmwareCheck) {
        LONG version = 0;
        if (info->GetInfoNumber(kInfoRomVersion, &version) == OPOS_SUCCESS) {
            const LONG supported = Property(pid::FirmwareVersion);
            // The notice appears at most once per control object, with the flag set before it is
            // shown. A printer at 6 against a supported 5 counts as newer. The width-mode check
            // below runs each time the version is read, notice or not.
            if (!m_firmwareNoticeShown && version != supported) {
                m_firmwareNoticeShown = true;
                if (version > supported)
                    ShowFirmwareNewer();
                else
                    ShowFirmwareOlder();
            }
            CheckBarcodeWidthMode(version);
        }
    }
    bool fontStep = true;
    if (f.firmwareVariant) {
        std::string firmware;
        // Firmware text containing -A turns the single-byte mode on and skips the font step, which
        // could switch that mode off again through SelectMultilingualCodePage. A failed query
        // counts as text without -A: the mode is set to 0 and the font step stays allowed.
        fontStep = !(info->GetInfoString(kInfoFirmware, firmware) == OPOS_SUCCESS &&
                     firmware.find("-A") != std::string::npos);
        SetProperty(pid::SingleByteMultilingual, fontStep ? 0 : 1);
    }
    if (fontStep && Property(pid::CapCharacterSet) == 11) {
        std::string font;
        if (info->GetInfoString(kInfoFont, font) == OPOS_SUCCESS) SelectMultilingualCodePage(trimRight(font));
    }
    // Runs after the font step, so the character set is applied once the code page has been
    // chosen.
    if (f.characterSetStep) {
        if (Property(pid::ReapplyCharacterSet) != 0)
            m_property->ApplyExtendedFontCharacterSet();
        else
            ApplyDefaultCharacterSet();
    }
    return OPOS_SUCCESS;
}

// ---- buzzer

LONG CPtrWideCtl::SoundBuzzer(LONG* data, BSTR* text, LONG* ext)
{
    if (Family().barcodes != WideBarcodes::C13KP) return CPtrCommonCtl::SoundBuzzer(data, text, ext);
    // Sets the extended code and returns the result, so that each refusal is a single statement
    // and cannot leave the code unset.
    const auto fail = [ext](LONG r, LONG e) {
        *ext = e;
        return r;
    };
    *ext = 0;
    if (Property(pid::Buzzer) == 0) return fail(OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // Returns the state error with ext still 0, unlike the refusals around it.
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_state || !m_state->IsInitialized()) return fail(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    const LONG pattern = data ? *data : 0;
    // A null data pointer was turned into pattern 0, which is refused here along with 6 to 99 and
    // anything above 101.
    if (!((pattern >= 1 && pattern <= 5) || pattern == 100 || pattern == 101))
        return fail(OPOS_E_ILLEGAL, badArgument(2));
    CStringEx buzzer;
    if (ConvertDirectIoText(text, buzzer) != 0) return fail(OPOS_E_ILLEGAL, badArgument(3));
    // The text is copied first because the same buffer goes into BuildBuzzerCommand, and what it
    // holds afterwards is sent as the command.
    const std::string given(buzzer.begin(), buzzer.end());
    if (const LONG rc = BuildBuzzerCommand(pattern, 0, buzzer, ext); rc != 0) return rc;
    const size_t comma = given.find(',');
    // The count is the number before the comma: "3,1" gives 3, while "3" alone has no comma and
    // gives 1. Text that is not a number reads as 0 and is raised to 1 below. With a pattern
    // length of 500 ms, "3,1" makes 1500 ms of sound. The product is taken in 64 bits, which holds
    // any two 32-bit factors.
    const LONG count = comma == std::string::npos ? 1 : std::atol(given.substr(0, comma).c_str());
    const std::uint64_t sounding = static_cast<std::uint64_t>(std::max<LONG>(m_property->GetSoundPatternLength(pattern), 0)) *
        static_cast<std::uint64_t>(std::max<LONG>(count, 1));
    // Tested after the command is built, so bad arguments are reported ahead of the wrong mode.
    // Nothing has been sent at this point.
    if (Property(pid::AsyncMode)) return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, 0);
    bytes.Append(buzzer);
    // The reply kind is set before the output, so that a quick answer is already expected. From
    // here each way out must set it back to 0: the failed output does so itself, and the wait loop
    // leaves only by break or timeout to reach the reset after it.
    m_io->PrepareReply(kReplyBlock, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, kBuzzerRecord, ext); rc != 0) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    enum class Outcome { Waiting, Finished, Offline, Reset };
    Outcome outcome = Outcome::Waiting;
    const std::uint64_t start = plat::clock().nowMs();
    // The time limit is the sounding time plus the reply allowance, so a long pattern is not cut
    // off while it still plays.
    while (plat::clock().nowMs() - start < sounding + kBuzzerReplyMs) {
        if (m_state->IsState(kItemOffline, 0) == 1) {
            outcome = Outcome::Offline;
            break;
        }
        // A reset is only noted and the loop goes on. The note stays set in later passes, so the
        // printer may become ready several polls afterwards; if it does not and no reply ends the
        // wait, the result is not ready.
        if (m_state->IsState(kItemReset, 0) == 1) outcome = Outcome::Reset;
        // A reset the printer came back from ends the wait as finished.
        if (outcome == Outcome::Reset && m_state->IsState(kItemReady, 0) == 1) {
            outcome = Outcome::Finished;
            break;
        }
        CStringEx counted, header, other;
        m_io->GetReplies(counted, header, other);
        bool ended = false;
        for (size_t i = 0; i < header.size() && !ended; ++i) {
            // A block runs from 0x37 to the next 0x00 or the end of the data. For 37 52 30 00, i
            // is 0 and end is 3, and the second byte is R, so the buzzer has ended.
            if (header[i] != 0x37) continue;
            size_t end = i;
            while (end < header.size() && header[end] != 0x00) ++end;
            // The length test keeps the second byte inside the block. A block of another kind is
            // skipped whole, so a 0x37 within it is not taken for a new start.
            ended = end - i >= 2 && header[i + 1] == 'R';
            i = end;
        }
        if (ended) {
            outcome = Outcome::Finished;
            break;
        }
        PauseUnlessStopped(kBuzzerPollMs);
    }
    m_io->PrepareReply(0, 1);
    switch (outcome) {
    // Still waiting means that neither a reply nor a change of state came within the limit.
    case Outcome::Waiting: return fail(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    case Outcome::Offline: return fail(OPOS_E_NOHARDWARE, 0);
    case Outcome::Reset: return fail(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    case Outcome::Finished: break;
    }
    // The printer settles: its condition and the port's output.
    LONG r = OPOS_SUCCESS;
    const std::uint64_t settle = plat::clock().nowMs();
    while (plat::clock().nowMs() - settle < kBuzzerSettleMs) {
        LONG condition = 0;
        r = m_state->CheckCondition(-2, 0, 0, 0, &condition);
        // Plain offline with condition 0 is tolerated and polled again; any other failure ends the
        // call with its condition in ext.
        if (r != OPOS_SUCCESS && (r != OPOS_E_OFFLINE || condition != 0)) {
            *ext = condition;
            return r;
        }
        LONG pending = 0;
        m_io->GetPortProperty(kPortPending, &pending);
        // Success needs both a good condition and an empty port. If the time runs out first, the
        // result of the last condition check is returned.
        if (r == OPOS_SUCCESS && pending == 0) return OPOS_SUCCESS;
        PauseUnlessStopped(kSettlePollMs);
    }
    return r;
}

// ---- barcodes

std::unique_ptr<CPtrBaseBarcode> CPtrWideCtl::MakeBarcodeBuilder(LONG symbology, LONG i)
{
    // The builder gets the addresses of the control's property and command holders, not the
    // objects, so it must not outlive the control. The resolution is that of station i.
    return MakeWideBarcodeBuilder(Family().barcodes, symbology, Property(stid::DpiX, i),
                                  Property(wideid::BarcodeWidthMode), &m_property, &m_rcmd, m_options);
}

bool CPtrWideCtl::PageSymbolWithoutText(LONG symbology) const
{
    return WideSymbolWithoutText(Family().barcodes, symbology);
}

}   // namespace posprinter
