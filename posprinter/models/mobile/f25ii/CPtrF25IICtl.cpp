/*
 * Lays the F25II differences over the F17 controls for the plain, multilingual and label models.
 * CreateInstanceFactory passes the control's own Parts() to the factory, which then chooses the
 * class of each part. The paper-width calls build a DeviceSetup and leave the work to the shared
 * F25II user-setting functions. Battery reading and multilingual verification run the inherited
 * code first and then correct what it left, while several other overrides call CPtrCommonCtl
 * directly and so skip the F17 layer.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IICtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIIO.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIInstanceFactory.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IILabelOptions.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IILabelStateRealtime.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIPreparationParts.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIProperty.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIRcmd.h"
#include "posprinter/models/mobile/f25ii/F25IIUserSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

namespace {

using namespace plat::opos;

}   // namespace

CPtrBaseProperty* CPtrF25IIInstanceFactory::CreateProperty(CSoProperty* base)
{
    // A missing base and a failed allocation both give null, so the result does not tell them
    // apart.
    if (!base) return nullptr;
    // Asked before multilingual(), so a label model gets the label class whatever the other answer
    // is.
    if (label()) return new (std::nothrow) CPtrF25IILabelAnkProperty(base);
    if (multilingual()) return new (std::nothrow) CPtrF25IIMltProperty(base);
    return new (std::nothrow) CPtrF25IIAnkProperty(base);
}

CPtrDevicePreparationParts* CPtrF25IIInstanceFactory::CreateDevicePreparationParts()
{
    if (label()) return new (std::nothrow) CPtrF25IILabelDevicePreparationParts;
    if (multilingual()) return new (std::nothrow) CPtrF25IIMltDevicePreparationParts;
    return new (std::nothrow) CPtrF25IIDevicePreparationParts;
}

// Multilingual models have no builder of their own here and share the plain one.
CPtrCommonRcmd* CPtrF25IIInstanceFactory::NewRcmd(CPtrBaseProperty** property)
{
    if (label()) return new (std::nothrow) CPtrF25IILabelRcmd(property);
    return new (std::nothrow) CPtrF25IIRcmd(property);
}

CPtrOptions* CPtrF25IIInstanceFactory::NewLabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** property)
{
    return new (std::nothrow) CPtrF25IILabelOptions(deviceKey, property);
}

CPtrIO* CPtrF25IIInstanceFactory::NewIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                        CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    if (label()) return new (std::nothrow) CPtrF25IILabelIO(property, state, rcmd, options, events, store);
    return new (std::nothrow) CPtrF25IIIO(property, state, rcmd, options, events, store);
}

LONG MapF25IIBatteryLevel(BYTE level, LONG bits)
{
    // level is an ASCII digit, and each step up halves the bit: '3' with bits 0x100 gives 0x102.
    // Another byte adds no level bit.
    switch (level) {
    case '0': return bits | 0x10;
    case '1': return bits | 0x08;
    case '2': return bits | 0x04;
    case '3': return bits | 0x02;
    case '4': return bits | 0x01;
    default: return bits;
    }
}

template <class Base> LONG CPtrF25IIFamily<Base>::ReadPaperWidth(LONG* width, LONG* ext)
{
    DeviceSetup setup = this->Setup();
    return ReadF25IIUserSetting(setup, width, ext);
}

template <class Base> LONG CPtrF25IIFamily<Base>::WritePaperWidth(LONG width, LONG* ext)
{
    DeviceSetup setup = this->Setup();
    return ApplyF25IIPaperIndex(setup, width, ext);
}

template <class Base> LONG CPtrF25IIFamily<Base>::VerifyDevice(LONG* model, LONG* ext)
{
    if (!this->Multilingual()) return CPtrCommonCtl::VerifyDevice(model, ext);
    // The F17 multilingual verification without its autocutter step: the cut capabilities stay.
    const LONG papercut = this->Property(stid::CapRecPapercut, 0), cutForm = this->Property(stid::Cutter, 0);
    const LONG r = this->VerifyMultilingual(model, ext);
    // Put back whatever r is, so a failed verification leaves both values as they were too.
    this->SetProperty(stid::CapRecPapercut, papercut, 0);
    this->SetProperty(stid::Cutter, cutForm, 0);
    return r;
}

template <class Base> void CPtrF25IIFamily<Base>::InitDefaultOptions() { CPtrCommonCtl::InitDefaultOptions(); }

template <class Base> LONG CPtrF25IIFamily<Base>::GetBatteryStatus(LONG* bits, LONG* ext)
{
    const LONG r = Base::GetBatteryStatus(bits, ext);
    // Leaves before the reply is indexed, with whatever the base call put in *bits.
    if (r != OPOS_SUCCESS) return r;
    // The reply the family's request kept: the charger bits stay, the level by this table.
    CStringEx counted, reply, other;
    // Only the middle string is used. The mask removes the level bit set by the base call: 0x104 &
    // 0x300 is 0x100, and a '3' at index 3 then makes it 0x102.
    this->m_io->GetReplies(counted, reply, other);
    *bits = MapF25IIBatteryLevel(reply[3], *bits & 0x300);
    return OPOS_SUCCESS;
}

template <class Base> CPtrBaseInstanceFactory* CPtrF25IIFamily<Base>::CreateInstanceFactory()
{
    // Parts() is virtual, so the multilingual control gets its own table without overriding this
    // method.
    return new (std::nothrow) CPtrF25IIInstanceFactory(this->Parts());
}

// The header declares both instantiations extern, so their code comes from here; a further Base
// needs a line in both places.
template class CPtrF25IIFamily<CPtrF17Ctl>;
template class CPtrF25IIFamily<CPtrF17LabelCtl>;

CPtrF25IICtl::~CPtrF25IICtl() = default;
CPtrF25IIMltCtl::~CPtrF25IIMltCtl() = default;
CPtrF25IILabelCtl::~CPtrF25IILabelCtl() = default;
CPtrF25IILabelAnkCtl::~CPtrF25IILabelAnkCtl() = default;

LONG CPtrF25IICtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    *ext = 0;
    if (command == 1000 || command == 1100) return CPtrF17Ctl::DirectIO(command, data, text, ext);
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

LONG CPtrF25IICtl::MarkFeed(LONG type, LONG* ext) { return CPtrCommonCtl::MarkFeed(type, ext); }

LONG CPtrF25IICtl::SetupDevice(LONG* ext) { return CPtrCommonCtl::SetupDevice(ext); }

LONG CPtrF25IILabelCtl::GetRealtimeStatus(LONG* ext)
{
    // Lives for this one call and works on the control's own members through their addresses.
    CPtrF25IILabelStateRealtime realtime(&m_property, &m_rcmd, &m_io);
    return realtime.GetRealtimeStatus(ext);
}

}   // namespace posprinter
