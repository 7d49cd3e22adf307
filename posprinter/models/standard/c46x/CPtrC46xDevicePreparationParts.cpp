/*
 * Reads a printer's paper width and paper type, checks its identity, and stores what it learns as
 * properties. The VerifyDevice variants fill an Identity record and leave the work to
 * CheckIdentity, so models differ in their flags and not in the sequence. The SetupDevice variants
 * take the width first, then the paper type or liner-free mode, and stop at the first result other
 * than OPOS_SUCCESS. Results reach later steps through the property store and m_paperTypeFixed.
 */
#include "posprinter/models/standard/c46x/CPtrC46xDevicePreparationParts.h"

#include "posprinter/models/shared/C472SettingSteps.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionDefaultCharacterSet = 1039;
constexpr LONG kLinerFree = 4;

// Information items.
constexpr LONG kItemFirmware = 9;
constexpr LONG kItemFont = 13;

}   // namespace

// ---- C462

LONG CPtrC462DevicePreparationParts::ReadPaperWidth(WidthRecord record, LONG* setting, LONG* ext)
{
    *setting = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    // Without this paper bit the printer is not asked: the caller gets success with the width
    // still -1, which means not read.
    if (!(setup.Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = C472QueryPaperSetting(setup, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *setting = reply[1] == '1' ? 1 : 0;
    // The test against -1 is needed because -1 has bit 0x01 set, so an absent option would
    // otherwise count as switched on.
    const LONG invariable = setup.Option(setupoption::PaperInvariable);
    if (record == WidthRecord::Always || (invariable != -1 && (invariable & 0x01)))
        setup.SetProperty(stid::LineWidthMax, *setting, 0);
    return OPOS_SUCCESS;
}

LONG CPtrC462DevicePreparationParts::ReadUserSetting(LONG* setting, LONG* ext)
{
    return ReadPaperWidth(WidthRecord::WhenInvariable, setting, ext);
}

LONG CPtrC462DevicePreparationParts::VerifyDevice(LONG* ext)
{
    LONG value = -1;
    return VerifyDevice(&value, ext);
}

// No value is ever reported: it stays -1, and the outcome lies in the return code and ext.
LONG CPtrC462DevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    Identity rules;
    rules.japanesePrinter = true;
    return CheckIdentity(rules, ext);
}

// Runs the steps the rules select, in a fixed order: printer identity, firmware variant, font code
// page, character set. Only a missing part or a failed CheckPrinterIdentity ends it early with an
// error; a failed firmware or font read is kept in last while the later steps still run.
LONG CPtrC462DevicePreparationParts::CheckIdentity(const Identity& rules, LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckPrinterIdentity(setup, *m_info, rules.maker, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    bool fontStep = true;
    if (rules.firmwareVariant) {
        std::string firmware;
        last = m_info->GetInfoString(kItemFirmware, firmware);
        // A firmware text containing "-A" skips the font step and sets the single-byte mode to 1.
        // A failed read counts as no "-A", so the font decides.
        fontStep = !(last == OPOS_SUCCESS && firmware.find("-A") != std::string::npos);
        setup.SetProperty(pid::SingleByteMultilingual, fontStep ? 0 : 1);
    }
    if (fontStep && setup.Property(pid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            const FontChoice choice = ChooseFontCodePage(rules.fonts, font);
            // A negative gb18030 means the font name says nothing about it, and the stored
            // property stays.
            if (rules.fonts == FontNames::MultiByte && choice.gb18030 >= 0)
                setup.SetProperty(pid::Gb18030, choice.gb18030);
            if (rules.clearsSingleByteMode) setup.SetProperty(pid::SingleByteMultilingual, 0);
            m_property->ReplaceMultiByteCodePage(choice.codePage);
            if (rules.japanesePrinter && choice.codePage == 932) setup.SetProperty(pid::FirmwareVersion, 73);
        }
    }
    if (rules.characterSet) {
        if (setup.Property(pid::ReapplyCharacterSet) != 0) {
            m_property->ApplyExtendedFontCharacterSet();
        } else {
            const LONG set = setup.Option(kOptionDefaultCharacterSet);
            if (set != -1) m_property->SetPropertyNumber(pid::CharacterSet, set, 0, 0);
        }
    }
    // last holds the most recent read, so a successful font read hides an earlier firmware read
    // failure. With endsWithSuccess neither failure is reported.
    return rules.endsWithSuccess ? OPOS_SUCCESS : last;
}

// ---- C463

LONG CPtrC463DevicePreparationParts::Recover(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return OPOS_E_ILLEGAL;
    LONG r = SyncNvImages(ext);
    if (r == OPOS_SUCCESS) r = InitializeDevice(ext);
    if (r == OPOS_SUCCESS) r = ResendDownloadImages(0, ext);
    if (r == OPOS_SUCCESS) r = ResendDownloadImages(1, ext);
    if (r != OPOS_SUCCESS) return r;
    // Reached only when all four steps above succeeded; after a failure the state, settings and
    // dummy size are not touched here.
    m_state->SetState(5, 0);
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_io->SetDummySize(0);
    return OPOS_SUCCESS;
}

LONG CPtrC463DevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    Identity rules;
    rules.maker = MakerCheck::Yes;
    rules.characterSet = true;
    return CheckIdentity(rules, ext);
}

LONG CPtrC463MltDevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    Identity rules;
    rules.maker = MakerCheck::Yes;
    rules.fonts = FontNames::MultiByte;
    rules.clearsSingleByteMode = true;
    rules.characterSet = true;
    return CheckIdentity(rules, ext);
}

LONG CPtrC463XMltDevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    // Unlike the C463 multi-byte rules, these leave SingleByteMultilingual as it was.
    Identity rules;
    rules.maker = MakerCheck::Yes;
    rules.fonts = FontNames::MultiByte;
    rules.characterSet = true;
    return CheckIdentity(rules, ext);
}

// ---- C464

LONG CPtrC464DevicePreparationParts::Recover(LONG* ext) { return CPtrDevicePreparationParts::Recover(ext); }

LONG CPtrC464DevicePreparationParts::PaperTypeResult(LONG r, LONG* ext)
{
    // Only the extended code is replaced; the result stays OPOS_E_ILLEGAL, and other errors pass
    // through unchanged.
    if (r == OPOS_E_ILLEGAL && *ext == OPOS_EX_NO_REPLY) *ext = OPOS_EX_WRONG_PRINTER;
    return r;
}

LONG CPtrC464DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG width = -1, changed = 0;
    LONG r = ReadUserSetting(&width, ext);
    // The width just read is the input for SetPaperIndex, and is -1 when the paper bit is off.
    if (r == OPOS_SUCCESS) r = SetPaperIndex(width, &changed, ext);
    if (r != OPOS_SUCCESS) return r;
    r = SetupPaperType(&changed, ext);
    if (r != OPOS_SUCCESS) return r;
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrC464DevicePreparationParts::SetupPaperType(LONG* changed, LONG* ext)
{
    LONG paperType = -1;
    LONG r = CheckCustomValue(&paperType, ext);
    if (r != OPOS_SUCCESS) return PaperTypeResult(r, ext);
    r = SetPaperType(paperType, changed, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG applied = 0;
    // A nonzero m_paperTypeFixed applies type 0 whatever the option says. Otherwise the option
    // decides, with -1 standing when there is no option store.
    if (m_paperTypeFixed == 0) {
        applied = -1;
        if (m_options) m_options->GetOption(setupoption::PaperType, &applied);
    }
    ApplyPaperType(applied);
    return OPOS_SUCCESS;
}

void CPtrC464DevicePreparationParts::ApplyPaperType(LONG paperType)
{
    if (m_property) ApplyReceiptPaperType(*m_property, paperType);
}

LONG CPtrC464DevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    Identity rules;
    rules.japanesePrinter = true;
    rules.characterSet = true;
    rules.endsWithSuccess = true;
    return CheckIdentity(rules, ext);
}

LONG CPtrC464MltDevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG width = -1, changed = 0;
    LONG r = ReadUserSetting(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    r = SetupPaperType(&changed, ext);
    if (r != OPOS_SUCCESS) return r;
    r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC464MltDevicePreparationParts::ReadUserSetting(LONG* setting, LONG* ext)
{
    // The multi-byte setup never writes a width back, so the stored one must follow the printer
    // whatever PaperInvariable says.
    return ReadPaperWidth(WidthRecord::Always, setting, ext);
}

LONG CPtrC464MltDevicePreparationParts::VerifyDevice(LONG* value, LONG* ext)
{
    *value = -1;
    Identity rules;
    rules.maker = MakerCheck::Yes;
    rules.fonts = FontNames::MultiByte;
    rules.firmwareVariant = true;
    rules.characterSet = true;
    return CheckIdentity(rules, ext);
}

LONG CPtrC464TackpadDevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG width = -1;
    LONG r = ReadUserSetting(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG mode = 0;
    r = CheckCustomValue(&mode, ext);
    if (r != OPOS_SUCCESS) return PaperTypeResult(r, ext);
    ApplyLinerFreeMode(mode);
    m_paperTypeFixed = 0;
    return OPOS_SUCCESS;
}

LONG CPtrC464TackpadDevicePreparationParts::ReadUserSetting(LONG* setting, LONG* ext)
{
    return ReadPaperWidth(WidthRecord::Always, setting, ext);
}

LONG CPtrC464TackpadDevicePreparationParts::CheckCustomValue(LONG* flag, LONG* ext)
{
    *flag = -1;
    *ext = 0;
    LONG value = 0;
    const LONG r = ReadPrinterInfo(&value, ext);
    if (r != OPOS_SUCCESS) return r;
    *flag = (value & 0xC00) == 0xC00 ? kLinerFree : 0;
    return OPOS_SUCCESS;
}

void CPtrC464TackpadDevicePreparationParts::ApplyLinerFreeMode(LONG mode)
{
    if (!m_property) return;
    // The two properties move in opposition: mode 4 stores 1 and 0, any other mode 0 and 1.
    m_property->SetPropertyNumber(stid::LinerFreePaper, mode == kLinerFree ? 1 : 0, 0, 1);
    m_property->SetPropertyNumber(stid::CapNearEndSensor, mode == kLinerFree ? 0 : 1, 0, 1);
}

}   // namespace posprinter
