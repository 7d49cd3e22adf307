// The service base, its property object, tracer, event queue and class factory.
#include "outside/IoCoreA/include/SoBase.h"

#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/ControlLink.h"
#include "outside/IoCoreCommon/EventQueue.h"
#include "outside/IoCoreCommon/FactoryRegistry.h"
#include "outside/IoCoreCommon/PropertyStore.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"

#include <condition_variable>
#include <cstdarg>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// ---- CSoProperty

struct CSoProperty::Data {
    iocore::PropertyStore store;
};

CSoProperty::CSoProperty() : m_d(std::make_unique<Data>()) {}
CSoProperty::~CSoProperty() = default;
LONG CSoProperty::GetPropertyNumber(LONG index) { return m_d->store.number(index); }
// An index without a text reads as an empty string.
std::u16string CSoProperty::GetPropertyString(LONG index) { return m_d->store.text(index).value_or(u""); }
void CSoProperty::SetPropertyNumber(LONG index, LONG value) { m_d->store.setNumber(index, value); }
void CSoProperty::SetPropertyString(LONG index, const std::u16string& value)
{
    m_d->store.setText(index, value);
}

#include "outside/IoCoreCommon/faces/ServiceBaseBodies.h"
#include "outside/IoCoreCommon/faces/EventWaitBodies.h"
#include "outside/IoCoreCommon/faces/ConvertToAsciiBody.h"

// ---- CSoBase: what only this core does

void CSoBase::Construct()
{
    // Both objects must exist before OpenInit, which uses them without a null test.
    m_property = new CSoProperty();
    m_control = new iocore::ControlLink();
}

// Reads the device's configuration into the members, then starts the tracer and the event queue
// and publishes the device's identity as properties. The arguments are checked and the device key
// opened before the first member is written, so a refused open leaves the object as it was.
LONG CSoBase::OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG, LONG)
{
    if (m_open) return kIllegal;
    // A null name counts as an empty one, which the next test refuses.
    std::u16string cls = plat::toUtf16(deviceClass ? deviceClass : "");
    std::u16string name = plat::toUtf16(logicalName ? logicalName : "");
    if (cls.empty() || name.empty()) return kNoExist;
    // The key is the class and the logical name: POSPrinter and Front give POSPrinter\Front.
    auto key = iocore::DeviceKey::open(cls + u"\\" + name);
    if (!key) return kNoExist;
    const iocore::DeviceConfig config = iocore::readDeviceConfig(*key);
    m_logicalName = name;
    m_deviceKey = cls + u"\\" + name;
    m_traceSwitch = config.trace;
    m_unicodeFlag = config.unicode;
    m_adapterFlag = config.adapter;
    m_claimSetup = config.claimSetup;
    m_secondClaim = config.secondClaim;
    m_convertibleModeC = key->number(u"ConvertibleModeC", 0);
    m_usbSerialCompatible = key->number(u"UsbSerialCompatible", 0);
    m_deferredAutoDisable = key->number(u"DeferredAutoDisable", 0);
    // Comes after the settings above, since the device key is handed over here.
    startTraceAndEvents(this, m_trace, m_events, m_deviceKey);
    m_control->set(control);
    // The device's identity as the service reports it: its model name, and a description of it.
    const std::u16string model = key->text(u"DeviceName").value_or(u"");
    m_property->SetPropertyString(plat::opos::PIDX_DeviceName, model);
    // With a model the description is prefix, model and class; without one the model and its space
    // are left out, so no double blank appears.
    m_property->SetPropertyString(plat::opos::PIDX_DeviceDescription,
                                  model.empty() ? u"TALVO " + cls : u"TALVO " + model + u" " + cls);
    return kSuccess;
}

void CSoBase::Freeze(LONG freeze)
{
    // Either object may be absent, and then its half is skipped. Any nonzero value is stored as 1.
    if (m_property) m_property->SetPropertyNumber(4, freeze ? 1 : 0);
    if (m_events) m_events->Freeze(freeze != 0);
}
