/*
 * Sets up and verifies an N576 printer as a chain of steps in which a failing one returns its code
 * at once and skips the rest. Setup finishes the inherited steps before it reads the font type.
 * Verification queries the printer first and then brings the property store in line with the font
 * it found.
 */
#include "posprinter/models/impact/n576/CPtrN576DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/n576/N576Identity.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

namespace {
constexpr LONG kOptionDefaultCharacterSet = 1039;
}   // namespace

CPtrN576BDevicePreparationParts::~CPtrN576BDevicePreparationParts() = default;
CPtrN576BMltDevicePreparationParts::~CPtrN576BMltDevicePreparationParts() = default;
CPtrN576BMltBMDevicePreparationParts::~CPtrN576BMltBMDevicePreparationParts() = default;

LONG CPtrN576BDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    const LONG r = CPtrN613BDevicePreparationParts::ReadUserSetting(value, ext);
    if (r != plat::opos::OPOS_SUCCESS) return r;
    DeviceSetup setup(SetupParts());
    // Bit 0x1 of the Paper property decides whether the index is stored; value is dereferenced
    // here, so it must not be null.
    if (setup.Property(stid::Paper, 0) & 0x1) setup.SetProperty(stid::LineWidthMax, *value, 0);
    return r;
}

LONG CPtrN576BDevicePreparationParts::SetPaperIndex(LONG, LONG* changed, LONG* ext)
{
    if (changed) *changed = 0;
    *ext = 0;
    return plat::opos::OPOS_SUCCESS;
}

LONG CPtrN576BMltDevicePreparationParts::SetupDevice(LONG* ext)
{
    const LONG r = CPtrN576BDevicePreparationParts::SetupDevice(ext);
    if (r != plat::opos::OPOS_SUCCESS) return r;
    return ReadMultilingualFontType(ext);
}

LONG CPtrN576BMltDevicePreparationParts::ReadMultilingualFontType(LONG* ext)
{
    return ReadN576FontType(SetupParts(), ext);
}

LONG CPtrN576BMltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    std::string font;
    bool fontRead = false;
    LONG last = 0;
    // A nonzero return leaves the store as it is at this point, while a code left in last is
    // handed back after the updates below.
    if (const LONG r = VerifyN576Printer(SetupParts(), VerifiesMaker(), &font, &fontRead, &last, ext); r != 0)
        return r;
    if (!m_property) return last;
    if (fontRead) {
        LONG codePage = 932;
        if (font == "CHINA GB2312" || font == "CHINA GB18030") {
            m_property->SetPropertyNumber(pid::Gb18030, font == "CHINA GB18030" ? 1 : 0, -1, 1);
            codePage = 936;
        }
        if (font == "TAIWAN BIG-5") codePage = 950;
        if (font == "THAI 3 PASS") codePage = 874;
        // In multi-byte mode the N576 multilingual store also sets CharacterSet to this page, so
        // the default below has to follow or it would be overwritten.
        m_property->ReplaceMultiByteCodePage(codePage);
    }
    if (m_property->GetPropertyNumber(pid::ReapplyCharacterSet, -1, 1) != 0) {
        m_property->ApplyExtendedFontCharacterSet();
    } else {
        // Here -1 stands for "no default", which also covers an option that cannot be read.
        LONG value = -1;
        if (m_options && m_options->GetOption(kOptionDefaultCharacterSet, &value) == 0 && value != -1)
            m_property->SetPropertyNumber(pid::CharacterSet, value, 0, 0);
    }
    return last;
}

}   // namespace posprinter
