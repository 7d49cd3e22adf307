#include "posprinter/models/wide/c13/CPtrC13DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "posprinter/models/wide/c13/CPtrC13Property.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionDefaultCharacterSet = 1039;

// Information items.
constexpr LONG kItemRomVersion = 7;
constexpr LONG kItemFirmware = 9;
constexpr LONG kItemFont = 13;

}   // namespace

CPtrC13DevicePreparationParts::~CPtrC13DevicePreparationParts() = default;
CPtrC132DevicePreparationParts::~CPtrC132DevicePreparationParts() = default;
CPtrC132MltDevicePreparationParts::~CPtrC132MltDevicePreparationParts() = default;
CPtrC13KPDevicePreparationParts::~CPtrC13KPDevicePreparationParts() = default;

CPtrC13DevicePreparationParts::Rules CPtrC132DevicePreparationParts::FamilyRules() const
{
    Rules r;
    r.width = WideWidthRule::TwoPapers;
    r.writesWidth = false;
    r.versionCheck = false;
    r.characterSet = false;
    r.multilingualSetting = true;
    return r;
}

CPtrC13DevicePreparationParts::Rules CPtrC132MltDevicePreparationParts::FamilyRules() const
{
    Rules r = CPtrC132DevicePreparationParts::FamilyRules();
    r.firmwareVariant = true;
    r.characterSet = true;
    return r;
}

CPtrC13DevicePreparationParts::Rules CPtrC13KPDevicePreparationParts::FamilyRules() const
{
    Rules r;
    r.clearsSingleByteMode = false;
    r.characterSet = false;
    return r;
}

LONG CPtrC13DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    m_changed = false;
    LONG index = -1, type = -1, widthChanged = 0, typeChanged = 0;
    LONG r = ReadUserSetting(&index, ext);
    if (r == OPOS_SUCCESS) r = SetPaperIndex(index, &widthChanged, ext);
    if (r == OPOS_SUCCESS) r = CheckCustomValue(&type, ext);
    if (r == OPOS_SUCCESS) r = SetPaperType(type, &typeChanged, ext);
    if (r == OPOS_SUCCESS) r = ReadBarcodeWidthMode(ext);
    if (r != OPOS_SUCCESS) return r;
    m_changed = widthChanged == 1 || typeChanged == 1;
    if (!FamilyRules().multilingualSetting) return OPOS_SUCCESS;
    r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC13DevicePreparationParts::ReadUserSetting(LONG* index, LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadPaperWidth(setup, FamilyRules().width, index, ext);
}

LONG CPtrC13DevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    if (!FamilyRules().writesWidth) return OPOS_SUCCESS;
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    return WideWritePaperWidth(setup, *m_io, current, SetupRoad::Enable, changed, ext);
}

LONG CPtrC13DevicePreparationParts::CheckCustomValue(LONG* type, LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadPaperType(setup, type, ext);
}

LONG CPtrC13DevicePreparationParts::SetPaperType(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    LONG type = current;
    return WideWritePaperType(setup, *m_io, &type, SetupRoad::Enable, changed, ext);
}

LONG CPtrC13DevicePreparationParts::ReadBarcodeWidthMode(LONG* ext)
{
    DeviceSetup setup = Setup();
    return WideReadBarcodeWidthMode(setup, ext);
}

void CPtrC13DevicePreparationParts::CheckBarcodeWidthMode(LONG version)
{
    auto* store = dynamic_cast<WideWidthMode<CPtrCompactProperty>*>(m_property);
    if (store && !store->CheckVersionLevel(1, version))
        m_property->SetPropertyNumber(wideid::BarcodeWidthMode, 0, -1, 1);
}

LONG CPtrC13DevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    const Rules rules = FamilyRules();
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckPrinterIdentity(setup, *m_info, MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (rules.versionCheck) {
        LONG version = 0;
        last = m_info->GetInfoNumber(kItemRomVersion, &version);
        if (last == OPOS_SUCCESS) CheckBarcodeWidthMode(version);
    }
    bool fontStep = true;
    FontNames names = FontNames::SingleByte;
    if (rules.firmwareVariant) {
        std::string firmware;
        last = m_info->GetInfoString(kItemFirmware, firmware);
        fontStep = !(last == OPOS_SUCCESS && firmware.find("-A") != std::string::npos);
        setup.SetProperty(pid::SingleByteMultilingual, fontStep ? 0 : 1);
        names = FontNames::MultiByte;
    }
    if (fontStep && setup.Property(pid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            const FontChoice choice = ChooseFontCodePage(names, font);
            if (names == FontNames::MultiByte && choice.gb18030 >= 0)
                setup.SetProperty(pid::Gb18030, choice.gb18030);
            if (rules.clearsSingleByteMode) setup.SetProperty(pid::SingleByteMultilingual, 0);
            m_property->ReplaceMultiByteCodePage(choice.codePage);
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
    return last;
}

}   // namespace posprinter
