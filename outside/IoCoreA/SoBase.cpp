// The service base, its property object, tracer, event queue and class factory.
#include "outside/IoCoreA/include/SoBase.h"

#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/EventQueue.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"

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

COposEvent::~COposEvent()
{
    Stop();
}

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
}

CSoBase::~CSoBase()
{
    OpenExit();
    if (m_events) m_events->Stop();
    delete m_events;
    delete m_trace;
    delete m_property;
}

LONG CSoBase::OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG, LONG)
{
    if (m_open) return kIllegal;
    std::u16string cls = plat::toUtf16(deviceClass ? deviceClass : "");
    std::u16string name = plat::toUtf16(logicalName ? logicalName : "");
    if (cls.empty() || name.empty()) return kNoExist;
    auto config = iocore::readDeviceConfig(cls + u"\\" + name);
    if (!config) return kNoExist;
    m_logicalName = name;
    m_deviceKey = cls + u"\\" + name;
    m_traceSwitch = config->trace;
    m_unicodeFlag = config->unicode;
    m_adapterFlag = config->adapter;
    m_setupFlag = config->claimSetup;
    m_secondClaimFlag = config->secondClaim;
    if (!m_trace) m_trace = new CSoTrace(m_deviceKey);
    if (!m_events) m_events = new COposEvent(this);
    m_events->SetAccepting(true);
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_control) m_control->Release();
    m_control = control;
    if (m_control) m_control->AddRef();
    return kSuccess;
}

void CSoBase::OpenExit()
{
    m_open = 0;
    // The control may still hold the queue: it only stops taking events. Its thread is not joined
    // here, where the caller may hold the lock an event handler waits for.
    if (m_events) m_events->SetAccepting(false);
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_control) m_control->Release();
    m_control = nullptr;
}

IDispatch* CSoBase::Control()
{
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_control) m_control->AddRef();
    return m_control;
}

namespace {
// Releases the reference Control() gave.
struct Held {
    IDispatch* p;
    ~Held()
    {
        if (p) p->Release();
    }
};
} // namespace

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
    Held control{Control()};
    if (!control.p) return kIllegal;
    LONG r = response ? *response : 11;
    HRESULT hr = plat::com::invokeByName(control.p, u"SOError", {resultCode, extended, locus, &r}, nullptr);
    if (response) *response = r;
    return SUCCEEDED(hr) ? kSuccess : kFailure;
}

LONG CSoBase::SOStatusUpdate(LONG status)
{
    Held control{Control()};
    if (!control.p) return kIllegal;
    return SUCCEEDED(plat::com::invokeByName(control.p, u"SOStatusUpdate", {status}, nullptr)) ? kSuccess : kFailure;
}

LONG CSoBase::SOData(LONG status)
{
    Held control{Control()};
    if (!control.p) return kIllegal;
    return SUCCEEDED(plat::com::invokeByName(control.p, u"SOData", {status}, nullptr)) ? kSuccess : kFailure;
}

LONG CSoBase::SODirectIO(LONG eventNumber, LONG* data, std::u16string* text)
{
    Held control{Control()};
    if (!control.p) return kIllegal;
    LONG d = data ? *data : 0;
    BSTR s = SysAllocStringLen(text ? text->data() : u"", text ? static_cast<UINT>(text->size()) : 0);
    HRESULT hr = plat::com::invokeByName(control.p, u"SODirectIO", {eventNumber, &d, &s}, nullptr);
    if (data) *data = d;
    if (text) *text = std::u16string(plat::com::bstrView(s));
    SysFreeString(s);
    return SUCCEEDED(hr) ? kSuccess : kFailure;
}

LONG CSoBase::SOOutputComplete(LONG outputId)
{
    Held control{Control()};
    if (!control.p) return kIllegal;
    return SUCCEEDED(plat::com::invokeByName(control.p, u"SOOutputComplete", {outputId}, nullptr)) ? kSuccess : kFailure;
}

LONG CSoBase::FireData(LONG status) { return SOData(status); }

LONG CSoBase::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    std::u16string t = text;
    return SODirectIO(eventNumber, &data, &t);
}

LONG CSoBase::FireError(LONG resultCode, LONG extended, LONG locus)
{
    LONG response = 11;
    SOError(resultCode, extended, locus, &response);
    return response;
}

LONG CSoBase::FireOutputComplete(LONG outputId) { return SOOutputComplete(outputId); }
LONG CSoBase::FireStatusUpdate(LONG status) { return SOStatusUpdate(status); }

// ---- COleObjectFactoryApart

namespace {
std::mutex g_factoryMutex;
std::vector<COleObjectFactoryApart*>& factories()
{
    static std::vector<COleObjectFactoryApart*> list;
    return list;
}
} // namespace

void COleObjectFactoryApart::Register()
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    factories().push_back(this);
}

COleObjectFactoryApart::~COleObjectFactoryApart()
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    std::erase(factories(), this);
}

IUnknown* COleObjectFactoryApart::create()
{
    return (m_class && m_class->createObject) ? m_class->createObject() : nullptr;
}

HRESULT COleObjectFactoryApart::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    for (COleObjectFactoryApart* f : factories())
        if (f->m_clsid == clsid) return f->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT COleObjectFactoryApart::UpdateRegistryAll(bool registering, const void* moduleAddress)
{
    std::string module = plat::modulePath(moduleAddress);
    if (module.empty()) return SELFREG_E_CLASS;
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    for (COleObjectFactoryApart* f : factories()) {
        if (plat::modulePath(f) != module) continue;
        HRESULT hr;
        if (registering) {
            plat::com::InprocServerEntry e;
            e.clsid = f->m_clsid;
            e.progId = f->m_progId;
            e.modulePath = module;
            hr = plat::com::registerInprocServer(e);
        } else {
            hr = plat::com::unregisterInprocServer(f->m_clsid, f->m_progId);
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}
