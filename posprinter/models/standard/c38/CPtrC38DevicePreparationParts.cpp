/*
 * Runs the multi-byte printers' settings, width and identity steps by wrapping Setup() and the
 * held parts into calls of the C38Steps.h functions. SetupDevice drives the sequence and branches
 * on the generation's paperTypeStep; both branches end with ProbeThaiMode and then CopyThaiFlag.
 * Results travel as a return code with the detail in ext, and the first failing step ends the
 * sequence. A step whose part is not held returns OPOS_E_ILLEGAL before any exchange.
 */
#include "posprinter/models/standard/c38/CPtrC38DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kOptionDefaultCharacterSet = 1039;

struct DefaultCharacterSet {
    DeviceSetup* setup;
    CPtrBaseProperty* property;
};

// OptionDefaultCharacterSet as CharacterSet, when it is set.
void applyDefault(void* context)
{
    auto* d = static_cast<DefaultCharacterSet*>(context);
    const LONG set = d->setup->Option(kOptionDefaultCharacterSet);
    if (set != -1) d->property->SetPropertyNumber(pid::CharacterSet, set, -1, 1);
}

}   // namespace

CPtrC38MltDevicePreparationParts::~CPtrC38MltDevicePreparationParts() = default;
CPtrC382MltDevicePreparationParts::~CPtrC382MltDevicePreparationParts() = default;

LONG CPtrC38MltDevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    if (!Generation().paperTypeStep) {
        const LONG r = CPtrDevicePreparationParts::SetupDevice(ext);
        if (r != OPOS_SUCCESS) return r;
        const LONG again = ProbeThaiMode(ext);
        if (again != OPOS_SUCCESS) return again;
        CopyThaiFlag();
        return OPOS_SUCCESS;
    }
    LONG width = -1;
    LONG r = ReadUserSetting(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG type = -1;
    if ((r = CheckCustomValue(&type, ext)) != OPOS_SUCCESS) {
        // Silence at this step is reported as the wrong printer; another ext value passes through,
        // and r stays as it was in both cases.
        if (*ext == OPOS_EX_NO_REPLY) *ext = OPOS_EX_WRONG_PRINTER;
        return r;
    }
    LONG changed = 0;
    if ((r = SetPaperType(type, &changed, ext)) != OPOS_SUCCESS) return r;
    if ((r = ProbeThaiMode(ext)) != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrC38MltDevicePreparationParts::ReadUserSetting(LONG* setting, LONG* ext)
{
    if (!Generation().multiByteReadsWidth) return CPtrDevicePreparationParts::ReadUserSetting(setting, ext);
    *setting = -1;
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    CStringEx reply;
    const LONG r = C38QuerySetting(setup, *m_io, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // On this path setting stays -1 for the caller: the answer goes to station 0 as 1 for narrow
    // paper, else 0.
    setup.SetProperty(stid::LineWidthMax, C38NarrowPaper(reply) ? 1 : 0, 0);
    return OPOS_SUCCESS;
}

LONG CPtrC38MltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    *ext = 0;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    // The context points into this stack frame, so applyDefault may use it until this method
    // returns and no longer.
    DefaultCharacterSet context{&setup, m_property};
    return C38CheckIdentity(Generation(), setup, *m_info, *m_property, &applyDefault, &context, ext);
}

LONG CPtrC38MltDevicePreparationParts::ProbeThaiMode(LONG* ext)
{
    *ext = 0;
    if (!m_property) return OPOS_E_ILLEGAL;
    DeviceSetup setup = Setup();
    return C38ReadMultilingualSetting(setup, *m_property, ext);
}

}   // namespace posprinter
