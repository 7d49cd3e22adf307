/*
 * Reads a printer's paper settings and identity again and brings the property store into line with
 * them. The one-argument entry points call the virtual overloads, through which the multilingual
 * classes switch to their own pair of steps. Both paths share the paper-width read and the
 * identity check, and both write to m_property. A failing settings step ends the sequence with its
 * result and extended code, while a late information read that fails only becomes the final
 * result.
 */
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"

#include "posprinter/models/shared/C472SettingSteps.h"
#include "posprinter/models/shared/IdentitySteps.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionDefaultCharacterSet = 1039;

// Information items.
constexpr LONG kItemModelName = 9;
constexpr LONG kItemFont = 13;

}   // namespace

LONG CPtrC472DevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG changed = 0;
    return AdjustDeviceSettings(&changed, ext);
}

LONG CPtrC472DevicePreparationParts::VerifyDevice(LONG* ext)
{
    LONG modelIndex = -1;
    return VerifyDevice(&modelIndex, ext);
}

// The type read from the printer goes only into SetPaperType; the receipt's own values follow the
// PaperType option.
LONG CPtrC472DevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1;
    LONG r = ReadPaperWidth(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG paperType = -1;
    r = CheckCustomValue(&paperType, ext);
    if (r != OPOS_SUCCESS) {
        // Only a missing reply is translated, and only where a class supplies a code; the default
        // of 0 keeps the read's own.
        if (*ext == OPOS_EX_NO_REPLY && PaperTypeNoReplyExt() != 0) *ext = PaperTypeNoReplyExt();
        return r;
    }
    r = SetPaperType(paperType, changed, ext);
    if (r != OPOS_SUCCESS) return r;
    // A fixed paper type applies 0, and a missing option store applies -1. Both give the
    // single-colour values, since only 1 means two-colour.
    LONG applied = 0;
    if (m_paperTypeFixed == 0) {
        applied = -1;
        if (m_options) m_options->GetOption(setupoption::PaperType, &applied);
    }
    ApplyPaperType(applied);
    return OPOS_SUCCESS;
}

// If bit 0 of the receipt's Paper value is clear, nothing is queried or stored and the result is
// success with a width of -1, so callers can't take success as proof of a known width.
LONG CPtrC472DevicePreparationParts::ReadPaperWidth(LONG* widthFlag, LONG* ext)
{
    *widthFlag = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    if (!(setup.Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = C472QueryPaperSetting(setup, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *widthFlag = reply[1] == '1' ? 1 : 0;
    // The width flag doubles as the number of the paper record to select. A refusal by the station
    // is only traced, and the step still succeeds with the earlier paper kept.
    auto* store = dynamic_cast<CPtrCommonProperty*>(m_property);
    if (store && store->SetStationNumber(stid::LineWidthMax, *widthFlag, 0) != OPOS_SUCCESS)
        plat::tracef(
            "Device preparation: paper record %ld refused by the receipt station; it keeps its paper",
            static_cast<long>(*widthFlag));
    else if (!store && m_property)
        m_property->SetPropertyNumber(stid::LineWidthMax, *widthFlag, 0, 1);
    if (m_io) {
        char16_t text[2] = {static_cast<char16_t>(reply[1]), 0};
        m_io->IOCtl(CSoPort::IoSetText, kC472PaperWidthKey, sizeof kC472PaperWidthKey, text, sizeof(char16_t),
                    nullptr);
    }
    return OPOS_SUCCESS;
}

void CPtrC472DevicePreparationParts::ApplyPaperType(LONG paperType)
{
    if (m_property) ApplyReceiptPaperType(*m_property, paperType);
}

// Gives two results: the return value decides whether the caller goes on, and *last is what it
// finally returns. After success the callers use m_info and m_property without checking them
// again.
LONG CPtrC472DevicePreparationParts::CheckIdentity(MakerCheck maker, LONG* last, LONG* ext)
{
    *last = OPOS_SUCCESS;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    return CheckPrinterIdentity(Setup(), *m_info, maker, last, ext);
}

LONG CPtrC472DevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *modelIndex = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckIdentity(MakerCheck::No, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (setup.Property(pid::CapCharacterSet) == 11) {
        std::string font;
        // From here the font read's result replaces the model id's, so a failed read is returned
        // although the identity matched, and the code page stays unchanged.
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            const LONG page = ChooseFontCodePage(FontNames::SingleByte, font).codePage;
            m_property->ReplaceMultiByteCodePage(page);
            if (page == 932) setup.SetProperty(pid::FirmwareVersion, 73);
        }
    }
    return last;
}

LONG CPtrC472DevicePreparationParts::AdjustMultilingual(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1;
    LONG r = ReadPaperWidth(&width, ext);
    if (r == OPOS_SUCCESS) r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC472DevicePreparationParts::VerifyMultilingual(LONG* modelIndex, LONG* ext, FontCharacterSet fontSet)
{
    *modelIndex = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckIdentity(MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string name;
    last = m_info->GetInfoString(kItemModelName, name);
    // A model name containing "-A" settles the single-byte case without a font read. If the name
    // can't be read, the font decides when CapCharacterSet is 11, and its result then replaces the
    // name's error.
    if (last == OPOS_SUCCESS && name.find("-A") != std::string::npos) {
        setup.SetProperty(pid::SingleByteMultilingual, 1);
    } else if (setup.Property(pid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            const FontChoice row = ChooseFontCodePage(FontNames::Multilingual, font);
            // A negative gb18030 means the row doesn't decide the flag, so the stored one stays.
            if (row.gb18030 >= 0) setup.SetProperty(pid::Gb18030, row.gb18030);
            setup.SetProperty(pid::SingleByteMultilingual, row.keepsCodePage ? 1 : 0);
            if (!row.keepsCodePage) m_property->ReplaceMultiByteCodePage(row.codePage);
        }
    }
    // Runs even when the name or font read failed. With ReapplyCharacterSet at 0 the option
    // supplies the character set, and -1 leaves the current one alone.
    if (setup.Property(pid::ReapplyCharacterSet) != 0) {
        if (fontSet == FontCharacterSet::Reapplied) m_property->ApplyExtendedFontCharacterSet();
    } else {
        const LONG set = setup.Option(kOptionDefaultCharacterSet);
        if (set != -1) m_property->SetPropertyNumber(pid::CharacterSet, set, 0, 0);
    }
    return last;
}

LONG CPtrC532MltDevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    return AdjustMultilingual(changed, ext);
}

LONG CPtrC532MltDevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    return VerifyMultilingual(modelIndex, ext);
}

// Repeats the steps of CPtrC532MltDevicePreparationParts because this class derives from the
// Mode42C parts and inherits nothing from that one.
LONG CPtrC532Mode42CMltDevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    return AdjustMultilingual(changed, ext);
}

LONG CPtrC532Mode42CMltDevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    return VerifyMultilingual(modelIndex, ext);
}

}   // namespace posprinter
