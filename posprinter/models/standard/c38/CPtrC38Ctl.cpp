/*
 * Builds the parts of the plain and multi-byte controls and runs their claim-time checks of the
 * printer. InitClass lets the base create its parts and then swaps in the family's own, while the
 * generation flags steer which steps a control takes. The settings check reads the power
 * notification, rewrites it when off, then handles paper and the multilingual setting, and reports
 * through ext whether the printer has to be initialised again. The multi-byte template layers its
 * own reads and character set handling over either plain control.
 */
#include "posprinter/models/standard/c38/CPtrC38Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "posprinter/models/standard/c38/CPtrC38DevicePreparationParts.h"
#include "posprinter/models/standard/c38/CPtrC38Parts.h"
#include "posprinter/models/standard/c38/CPtrC38Property.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c38parts {

namespace {

template <class Info> CPtrCommonInfo* info(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    // The part is given the addresses of the property and command pointers, so both the pointers
    // and the objects behind them must exist by now. Null comes back for a missing one as well as
    // for a failed allocation.
    if (!property || !*property || !rcmd || !*rcmd || !io) return nullptr;
    return new (std::nothrow) Info(property, rcmd, io);
}

constexpr auto kRotate = &compactmake::rotate<CPtrRotate, CPtrRotate>;

}   // namespace

// A paper-type read the printer does not answer is 10003 (the C382 settings step).
const CompactFamily kC38Family{&compactmake::rcmd<CPtrC38Rcmd>, &compactmake::io<CPtrC38IO>, kRotate, true,
                               plat::opos::OPOS_EX_WRONG_PRINTER};
const CompactFamily kC382Family{&compactmake::rcmd<CPtrC382Rcmd>, &compactmake::io<CPtrC382IO>, kRotate, true,
                                plat::opos::OPOS_EX_WRONG_PRINTER};

const CompactPartClasses kC38{
    &property<CPtrC38Property>, &parts<CPtrDevicePreparationParts>, CompactRotation::Normal, nullptr, nullptr,
    &info<CPtrC38Info>};
const CompactPartClasses kC38Mlt{&property<CPtrC38MltProperty>,  &parts<CPtrC38MltDevicePreparationParts>,
                                 CompactRotation::Normal,        &compactmake::rcmd<CPtrC38MltRcmd>,
                                 &compactmake::io<CPtrC38MltIO>, &info<CPtrC38Info>};
const CompactPartClasses kC382{&property<CPtrC382Property>,
                               &parts<CPtrDevicePreparationParts>,
                               CompactRotation::Normal,
                               nullptr,
                               nullptr,
                               &info<CPtrC382Info>};
const CompactPartClasses kC382Mlt{&property<CPtrC382MltProperty>,  &parts<CPtrC382MltDevicePreparationParts>,
                                  CompactRotation::Normal,         &compactmake::rcmd<CPtrC382MltRcmd>,
                                  &compactmake::io<CPtrC382MltIO>, &info<CPtrC382Info>};

}   // namespace c38parts

namespace {


}   // namespace

// ---- the plain controls

CPtrC38Ctl::~CPtrC38Ctl() = default;
CPtrC382Ctl::~CPtrC382Ctl() = default;

// These overrides name CPtrCommonCtl explicitly, so whatever CPtrCompactCtl defines for the same
// methods is passed over. Removing one would let the nearer base's version run instead.
LONG CPtrC38Ctl::InitializeDevice(LONG* ext) { return CPtrCommonCtl::InitializeDevice(ext); }
LONG CPtrC38Ctl::ClearOutput(LONG* ext) { return CPtrCommonCtl::ClearOutput(ext); }
LONG CPtrC38Ctl::Release(LONG* ext) { return CPtrCommonCtl::Release(ext); }
LONG CPtrC38Ctl::ReadPaperWidth(LONG* width, LONG* ext) { return CPtrCommonCtl::ReadPaperWidth(width, ext); }
LONG CPtrC38Ctl::VerifyDevice(LONG* model, LONG* ext) { return CPtrCommonCtl::VerifyDevice(model, ext); }

LONG CPtrC38Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = CPtrCompactCtl::InitClass(deviceKey, ext);
    // Where the generation has no text part of its own, or the base made none, the base's result
    // stands and nothing is swapped.
    if (r != OPOS_SUCCESS || !Generation().ownTextPart || !m_text) return r;
    // The rotation and page-mode parts reach the text part through m_text, so they follow it.
    delete m_text;
    m_text = new (std::nothrow) CPtrC382Text(&m_property, &m_rcmd, m_registeredBitmaps, &m_options);
    return m_text ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

LONG CPtrC38Ctl::IsAutoPowerPort()
{
    return Generation().drawerKickOnAnyPort ? 1 : CPtrCommonCtl::IsAutoPowerPort();
}

LONG CPtrC38Ctl::CheckMemorySwitch(LONG* on, LONG* ext)
{
    DeviceSetup setup = Setup();
    return C38ReadPowerNotify(setup, on, ext);
}

LONG CPtrC38Ctl::WriteMemorySwitch(LONG* ext)
{
    *ext = 0;
    // Leaving with ext at 0 tells CheckDeviceSettings that nothing was rewritten.
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx reply;
    // The record written below carries the paper width together with the switch, so the printer's
    // present width is read first and written back. With bit 0 of byte 2 set it sends 58,
    // otherwise 80; a guessed width could change the paper setting.
    LONG r = C38QuerySetting(setup, *m_io, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2, 0, C38NarrowPaper(reply) ? 58 : 80));
    // Exclusive use covers both the write and the wait for the restarted printer. It is given back
    // before the result is tested, so a failed write or wait releases it too.
    m_io->PrepareReply(kExclusiveOn, 0);
    r = setup.SendRestarting(b, kC38SwitchWriteRecord, ext);
    if (r == OPOS_SUCCESS) {
        LONG ready = 0;
        r = setup.WaitForPrinterReady(RestartWaitMs(), SetupRoad::Claim, &ready, ext);
    }
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

// On success the steps use ext as a flag, 1 for a rewrite, and on failure as the extended error.
// The flags are gathered in changed: a rewritten switch (1) followed by an unchanged width (0)
// still ends with ext 1.
LONG CPtrC38Ctl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG changed = 0, on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS) return r;
    if (on == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        changed |= *ext;
    }
    LONG width = -1;
    // The width value is passed on only where the generation writes the width. In the paper type
    // branch the read matters for its result and for what it stores in the control, so it is not
    // redundant there.
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    if (Generation().paperTypeStep) {
        LONG type = -1;
        if ((r = CheckCustomValue116(&type, ext)) != OPOS_SUCCESS) {
            // Only a missing answer to the type read is mapped to the other code; different
            // failures, and those of the write below, keep their own.
            if (*ext == OPOS_EX_NO_REPLY) *ext = OPOS_EX_WRONG_PRINTER;
            return r;
        }
        if ((r = WritePaperType(type, ext)) != OPOS_SUCCESS) return r;
    } else {
        if ((r = WritePaperWidth(width, ext)) != OPOS_SUCCESS) return r;
    }
    // The flag must be taken over before ReadCustomValue7, which uses ext for its own result; the
    // multi-byte version sets it to 0 at once.
    changed |= *ext;
    LONG value = 0;
    if ((r = ReadCustomValue7(&value, ext)) != OPOS_SUCCESS) return r;
    ApplyCustomValue();
    // Every rewrite restarts the printer: the claim initialises it again after any of them, on
    // both generations.
    *ext = changed != 0 ? 1 : 0;
    return OPOS_SUCCESS;
}

// ---- the multi-byte controls

template <class Base, class Parts>
LONG C38Multilingual<Base, Parts>::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    // The slots are filled before the base InitClass runs, so it already finds the family's
    // transactions there. A slot that is in use is kept, so a repeated call does not replace or
    // leak it.
    for (LONG s = 0; s < 3; ++s) {
        CPtrTransaction*& t = this->m_transaction[static_cast<size_t>(s)];
        if (!t && !(t = new (std::nothrow) typename Parts::Transaction(s, &this->m_property, &this->m_rcmd)))
            return OPOS_E_ILLEGAL;
    }
    const LONG r = CompactMultilingual<Base, MultilingualPulse::Common>::InitClass(deviceKey, ext);
    if (r != OPOS_SUCCESS) return r;
    // The rotation and page-mode parts reach the text part through m_text, so they follow it.
    if (this->m_text) {
        delete this->m_text;
        this->m_text = new (std::nothrow) typename Parts::Text(&this->m_property, &this->m_rcmd,
                                                               this->m_registeredBitmaps, &this->m_options);
        if (!this->m_text) return OPOS_E_ILLEGAL;
    }
    // Only slot 0 is exchanged, and only when the base created a part there; an empty slot is not
    // an error. The same holds for the page mode below.
    if (this->m_rotate[0]) {
        delete this->m_rotate[0];
        this->m_rotate[0] =
            new (std::nothrow) typename Parts::Rotate(0, &this->m_property, &this->m_rcmd, &this->m_text);
        if (!this->m_rotate[0]) return OPOS_E_ILLEGAL;
    }
    if (this->m_pageMode[0]) {
        delete this->m_pageMode[0];
        this->m_pageMode[0] =
            new (std::nothrow) typename Parts::PageMode(0, &this->m_property, &this->m_rcmd, &this->m_text);
        if (!this->m_pageMode[0]) return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

template <class Base, class Parts> LONG C38Multilingual<Base, Parts>::CheckDeviceSettings(LONG* ext)
{
    const LONG r = Base::CheckDeviceSettings(ext);
    if (r != OPOS_SUCCESS || !this->Generation().multilingualTwice) return r;
    // ReadCustomValue7 sets ext to 0, so the flag from the base step is saved and put back
    // afterwards. Without that, a rewritten switch would be reported as no change and the printer
    // would not be initialised again after its restart.
    const LONG changed = *ext;
    LONG value = 0;
    const LONG again = ReadCustomValue7(&value, ext);
    if (again != OPOS_SUCCESS) return again;
    this->ApplyCustomValue();
    *ext = changed;
    return OPOS_SUCCESS;
}

template <class Base, class Parts> LONG C38Multilingual<Base, Parts>::ReadCustomValue7(LONG* value, LONG* ext)
{
    *ext = 0;
    if (!this->m_property) return OPOS_E_ILLEGAL;
    DeviceSetup setup = this->Setup();
    const LONG r = C38ReadMultilingualSetting(setup, *this->m_property, ext);
    // A failed exchange leaves the property unwritten, so value then holds what was stored before
    // this call; test the result before using it.
    if (value) *value = this->Property(pid::CustomValue7Present);
    return r;
}

template <class Base, class Parts> LONG C38Multilingual<Base, Parts>::ReadPaperWidth(LONG* width, LONG* ext)
{
    if (!this->Generation().multiByteReadsWidth) return Base::ReadPaperWidth(width, ext);
    *width = -1;
    *ext = 0;
    if (!this->m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = this->Setup();
    CStringEx reply;
    // The width output stays at -1 even on success: the answer goes into the LineWidthMax
    // property, 1 for narrow and 0 for wide paper. That suits the settings step, which does not
    // use the number in a generation with the paper type step.
    const LONG r = C38QuerySetting(setup, *this->m_io, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    this->SetProperty(stid::LineWidthMax, C38NarrowPaper(reply) ? 1 : 0, 0);
    m_bitmapUnion = c38id::kBitmapUnion;
    return OPOS_SUCCESS;
}

template <class Base, class Parts> LONG C38Multilingual<Base, Parts>::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    // This test comes before the pointer checks, so a control with no information kind succeeds
    // even without an info part. The model output stays at -1 on every path through this method.
    if (this->Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    CPtrBaseInfo* info = this->PrinterInfo();
    if (!info || !this->m_property) return OPOS_E_ILLEGAL;
    DeviceSetup setup = this->Setup();
    // The lambda captures nothing, so it converts to the plain function pointer that
    // C38CheckIdentity takes. The control travels as the context pointer, and the cast must name
    // the same type as the this passed below.
    const auto applyDefault = [](void* self) {
        static_cast<C38Multilingual*>(self)->ApplyDefaultCharacterSet();
    };
    return C38CheckIdentity(this->Generation(), setup, *info, *this->m_property, applyDefault, this, ext);
}

template <class Base, class Parts>
void C38Multilingual<Base, Parts>::SelectMultilingualCodePage(const std::string& fontName)
{
    if (this->m_property) C38SelectCodePage(this->Generation(), *this->m_property, fontName);
}

template <class Base, class Parts>
void C38Multilingual<Base, Parts>::SetPropertyNumber(LONG index, LONG value)
{
    if (index != pid::CharacterSet) return Base::SetPropertyNumber(index, value);
    const LONG r = this->CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled);
    // The method returns nothing, so a refusal for a control that is not open, claimed and enabled
    // is left in the result code properties, with the extended code cleared first.
    if (r != OPOS_SUCCESS) {
        if (this->m_property) {
            this->m_property->SetPropertyNumber(PIDX_ResultCodeExtended, 0, -1, 1);
            this->m_property->SetPropertyNumber(PIDX_ResultCode, r, -1, 1);
        }
        return;
    }
    if (!this->m_property) return;
    // An application write: the store refuses a character set its list does not hold.
    this->m_property->SetPropertyNumber(pid::CharacterSet, value, 0, 0);
    // The write's result is not looked at, so in Thai one-pass mode the held settings are dropped
    // even when the store refused the value.
    if (this->Property(pid::ThaiOnePass) == 1 && this->m_io) {
        if (CPtrBaseSetting* setting = this->m_io->GetSetting()) setting->InvalidateAll();
    }
}

// The template members are defined in this source file, so other sources can link only against the
// pairings instantiated here. A new control and parts pairing needs its own lines.
template class CompactMultilingual<CPtrC38Ctl, MultilingualPulse::Common>;
template class CompactMultilingual<CPtrC382Ctl, MultilingualPulse::Common>;
template class C38Multilingual<CPtrC38Ctl, C38MultiByteParts>;
template class C38Multilingual<CPtrC382Ctl, C382MultiByteParts>;

}   // namespace posprinter
