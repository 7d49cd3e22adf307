// The service base, its property object, tracer, event queue and class factory.
#include "outside/IoCoreA/include/SoBase.h"

#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/ControlLink.h"
#include "outside/IoCoreCommon/EventQueue.h"
#include "outside/IoCoreCommon/FactoryRegistry.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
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
    std::mutex mutex;
    std::map<LONG, LONG> numbers;
    std::map<LONG, std::u16string> strings;
};

CSoProperty::CSoProperty() : m_d(std::make_unique<Data>()) {}
CSoProperty::~CSoProperty() = default;

LONG CSoProperty::GetPropertyNumber(LONG index)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->numbers.find(index);
    return it == m_d->numbers.end() ? 0 : it->second;
}

std::u16string CSoProperty::GetPropertyString(LONG index)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->strings.find(index);
    return it == m_d->strings.end() ? std::u16string() : it->second;
}

void CSoProperty::SetPropertyNumber(LONG index, LONG value)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->numbers[index] = value;
}

void CSoProperty::SetPropertyString(LONG index, const std::u16string& value)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->strings[index] = value;
}

// ---- CSoTrace

CSoTrace::CSoTrace(const std::u16string& deviceKey) : m_writer(deviceKey) {}
CSoTrace::~CSoTrace() = default;

void CSoTrace::TraceMethod(const char* name, int, const BYTE* typeCodes, ...)
{
    va_list args;
    va_start(args, typeCodes);
    m_writer.method(name, typeCodes, args);
    va_end(args);
}

void CSoTrace::TraceResult(LONG result, LONG extended) { m_writer.result(result, extended); }
void CSoTrace::TraceGetProp(const char* name, LONG value) { m_writer.getProp(name, value); }
void CSoTrace::TraceGetProp(const char* name, const std::u16string& value) { m_writer.getProp(name, value); }
void CSoTrace::TraceSetProp(const char* name, LONG value) { m_writer.setProp(name, value); }
void CSoTrace::TraceSetProp(const char* name, const std::u16string& value) { m_writer.setProp(name, value); }

// ---- COposEvent

struct COposEvent::Impl {
    explicit Impl(CSoBase* target) : queue([target](const iocore::QueuedEvent& e) { deliver(target, e); }) {}
    static void deliver(CSoBase* target, const iocore::QueuedEvent& e)
    {
        if (!target) return;
        switch (e.type) {
        case COposEvent::Data: target->FireData(e.n1); break;
        case COposEvent::DirectIO: target->FireDirectIO(e.n1, e.n2, e.text); break;
        case COposEvent::Error: target->FireError(e.n1, e.n2, e.n3); break;
        case COposEvent::OutputComplete: target->FireOutputComplete(e.n1); break;
        case COposEvent::StatusUpdate: target->FireStatusUpdate(e.n1); break;
        default: break;
        }
    }
    iocore::EventQueue queue;
};

COposEvent::COposEvent(CSoBase* target) : m_d(std::make_shared<Impl>(target)) {}

COposEvent::~COposEvent() { Stop(); }

void COposEvent::QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
{
    m_d->queue.queue({type, n1, n2, n3, text});
}

void COposEvent::RemoveAll(LONG kind)
{
    m_d->queue.removeIf([kind](const iocore::QueuedEvent& e) { return kind == 0 || e.type == kind; });
}

void COposEvent::Freeze(bool on) { m_d->queue.freeze(on); }
bool COposEvent::IsFrozen() const { return m_d->queue.frozen(); }
size_t COposEvent::Pending() const { return m_d->queue.pending(); }
void COposEvent::SetAccepting(bool on) { m_d->queue.setAccepting(on); }
void COposEvent::Stop() { m_d->queue.stop(); }

// ---- CSoBase

void CSoBase::Construct()
{
    m_property = new CSoProperty();
    m_control = new iocore::ControlLink();
}

CSoBase::~CSoBase()
{
    OpenExit();
    if (m_events) m_events->Stop();
    delete m_events;
    delete m_trace;
    delete m_property;
    delete m_control;
}

LONG CSoBase::OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG, LONG)
{
    if (m_open) return kIllegal;
    std::u16string cls = plat::toUtf16(deviceClass ? deviceClass : "");
    std::u16string name = plat::toUtf16(logicalName ? logicalName : "");
    if (cls.empty() || name.empty()) return kNoExist;
    auto key = iocore::DeviceKey::open(cls + u"\\" + name);
    if (!key) return kNoExist;
    const iocore::DeviceConfig config = iocore::readDeviceConfig(*key);
    m_logicalName = name;
    m_deviceKey = cls + u"\\" + name;
    m_traceSwitch = config.trace;
    m_unicodeFlag = config.unicode;
    m_adapterFlag = config.adapter;
    m_setupFlag = config.claimSetup;
    m_secondClaimFlag = config.secondClaim;
    if (!m_trace) m_trace = new CSoTrace(m_deviceKey);
    if (!m_events) m_events = new COposEvent(this);
    m_events->SetAccepting(true);
    m_control->set(control);
    // The device's identity as the service reports it: its model name, and a description of it.
    const std::u16string model = key->text(u"DeviceName").value_or(u"");
    m_property->SetPropertyString(plat::opos::PIDX_DeviceName, model);
    m_property->SetPropertyString(plat::opos::PIDX_DeviceDescription,
                                  model.empty() ? u"TALVO " + cls : u"TALVO " + model + u" " + cls);
    return kSuccess;
}

void CSoBase::OpenExit()
{
    m_open = 0;
    // The control may still hold the queue: it only stops taking events. Its thread is not joined
    // here, where the caller may hold the lock an event handler waits for.
    if (m_events) m_events->SetAccepting(false);
    m_control->set(nullptr);
}

LONG CSoBase::GetSoPath(std::u16string& folder)
{
    // The table of virtual operations lives in the module of the most derived class.
    std::string f = plat::moduleFolder(*reinterpret_cast<void* const*>(this));
    if (f.empty()) return 1;
    folder = plat::toUtf16(f);
    return 0;
}

void CSoBase::Freeze(LONG freeze)
{
    if (m_property) m_property->SetPropertyNumber(4, freeze ? 1 : 0);
    if (m_events) m_events->Freeze(freeze != 0);
}

void CSoBase::COFreeze(LONG freeze)
{
    if (m_events) m_events->Freeze(freeze != 0);
}

LONG CSoBase::SOError(LONG resultCode, LONG extended, LONG locus, LONG* response)
{
    return m_control->error(resultCode, extended, locus, response);
}
LONG CSoBase::SOStatusUpdate(LONG status) { return m_control->statusUpdate(status); }
LONG CSoBase::SOData(LONG status) { return m_control->data(status); }
LONG CSoBase::SODirectIO(LONG eventNumber, LONG* data, std::u16string* text)
{
    return m_control->directIO(eventNumber, data, text);
}
LONG CSoBase::SOOutputComplete(LONG outputId) { return m_control->outputComplete(outputId); }

LONG CSoBase::FireData(LONG status) { return SOData(status); }

LONG CSoBase::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    std::u16string t = text;
    return SODirectIO(eventNumber, &data, &t);
}

LONG CSoBase::FireError(LONG resultCode, LONG extended, LONG locus)
{
    LONG response = plat::opos::OPOS_ER_RETRY;
    SOError(resultCode, extended, locus, &response);
    return response;
}

LONG CSoBase::FireOutputComplete(LONG outputId) { return SOOutputComplete(outputId); }
LONG CSoBase::FireStatusUpdate(LONG status) { return SOStatusUpdate(status); }

// ---- COleObjectFactoryApart

void COleObjectFactoryApart::Register() { iocore::addFactory(this, m_clsid, m_progId); }

COleObjectFactoryApart::~COleObjectFactoryApart() { iocore::removeFactory(this); }

IUnknown* COleObjectFactoryApart::create()
{
    return (m_class && m_class->createObject) ? m_class->createObject() : nullptr;
}

HRESULT COleObjectFactoryApart::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return iocore::getClassObject(clsid, riid, ppv);
}

HRESULT COleObjectFactoryApart::UpdateRegistryAll(bool registering, const void* moduleAddress)
{
    return iocore::updateRegistryAll(registering, moduleAddress);
}
