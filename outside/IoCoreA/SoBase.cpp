// The service base, its property object, tracer, event queue and class factory.
#include "outside/IoCoreA/include/SoBase.h"

#include "outside/IoCoreA/PortLink.h"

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

CSoTrace::CSoTrace(const std::u16string& deviceKey) : m_prefix("T " + plat::toUtf8(deviceKey) + " ") {}
CSoTrace::~CSoTrace() = default;

void CSoTrace::TraceMethod(const char* name, int, const BYTE* typeCodes, ...)
{
    if (!plat::traceEnabled()) return;
    std::string line = m_prefix + (name ? name : "?") + "(";
    va_list args;
    va_start(args, typeCodes);
    for (const BYTE* c = typeCodes; c && *c; ++c) {
        if (c != typeCodes) line += ", ";
        switch (*c) {
        case 0x03: line += std::to_string(va_arg(args, LONG)); break;
        case 0x0E: {
            const char* s = va_arg(args, const char*);
            line += "\"" + std::string(s ? s : "") + "\"";
            break;
        }
        case 0x09: line += plat::format("%p", va_arg(args, void*)); break;
        case 0x43: {
            LONG* p = va_arg(args, LONG*);
            line += p ? std::to_string(*p) : "null";
            break;
        }
        case 0x48: {
            BSTR* p = va_arg(args, BSTR*);
            line += (p && *p) ? "\"" + plat::toUtf8(plat::com::bstrView(*p)) + "\"" : "null";
            break;
        }
        default: line += "?"; (void)va_arg(args, void*); break;
        }
    }
    va_end(args);
    plat::trace(line + ")");
}

void CSoTrace::TraceResult(LONG result, LONG extended)
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("result %d extended %d", result, extended));
}
void CSoTrace::TraceGetProp(const char* name, LONG value)
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("get %s = %d", name ? name : "?", value));
}
void CSoTrace::TraceGetProp(const char* name, const std::u16string& value)
{
    if (plat::traceEnabled()) plat::trace(m_prefix + "get " + (name ? name : "?") + " = \"" + plat::toUtf8(value) + "\"");
}
void CSoTrace::TraceSetProp(const char* name, LONG value)
{
    if (plat::traceEnabled()) plat::trace(m_prefix + plat::format("set %s = %d", name ? name : "?", value));
}
void CSoTrace::TraceSetProp(const char* name, const std::u16string& value)
{
    if (plat::traceEnabled()) plat::trace(m_prefix + "set " + (name ? name : "?") + " = \"" + plat::toUtf8(value) + "\"");
}

// ---- COposEvent

namespace {
struct QueuedEvent {
    LONG type, n1, n2, n3;
    std::u16string text;
};
} // namespace

struct COposEvent::Impl {
    CSoBase* target;
    mutable std::mutex mutex;
    std::condition_variable_any cv;
    std::deque<QueuedEvent> queue;
    bool frozen = false, stop = false, delivering = false, accepting = true;
    std::thread thread;

    void run()
    {
        plat::setThreadName("IoCoreA events");
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            while (!stop && (frozen || queue.empty())) plat::clock().waitUntil(cv, lock, plat::deadlineAfter(1000));
            if (stop) return;
            QueuedEvent e = std::move(queue.front());
            queue.pop_front();
            delivering = true;
            lock.unlock();
            deliver(e);
            lock.lock();
            delivering = false;
            cv.notify_all();
        }
    }
    void deliver(const QueuedEvent& e)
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
};

COposEvent::COposEvent(CSoBase* target) : m_d(std::make_shared<Impl>())
{
    m_d->target = target;
}

COposEvent::~COposEvent()
{
    Stop();
}

void COposEvent::QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        if (!m_d->accepting || m_d->stop) return;
        m_d->queue.push_back({type, n1, n2, n3, text});
        // The thread holds the queue's data, so an event handler that ends the queue is safe.
        if (!m_d->thread.joinable()) m_d->thread = std::thread([d = m_d] { d->run(); });
    }
    m_d->cv.notify_all();
}

void COposEvent::RemoveAll(LONG kind)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    if (kind == 0) m_d->queue.clear();
    else std::erase_if(m_d->queue, [kind](const QueuedEvent& e) { return e.type == kind; });
}

void COposEvent::Freeze(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->frozen = on;
    }
    m_d->cv.notify_all();
}

bool COposEvent::IsFrozen() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->frozen;
}

size_t COposEvent::Pending() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->queue.size() + (m_d->delivering ? 1 : 0);
}

void COposEvent::SetAccepting(bool on)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->accepting = on;
    if (!on) m_d->queue.clear();
}

void COposEvent::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stop = true;
        m_d->queue.clear();
    }
    m_d->cv.notify_all();
    plat::clock().wakeAll();
    if (m_d->thread.joinable() && m_d->thread.get_id() != std::this_thread::get_id()) m_d->thread.join();
    else if (m_d->thread.joinable()) m_d->thread.detach();
}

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
