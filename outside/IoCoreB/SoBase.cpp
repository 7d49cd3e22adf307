// The service base of core B, its property object, tracer, event queue and class factory.
#include "outside/IoCoreB/include/SoBase.h"

#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/ControlLink.h"
#include "outside/IoCoreCommon/EventQueue.h"
#include "outside/IoCoreCommon/FactoryRegistry.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <cstdarg>
#include <map>
#include <vector>

namespace iocoreb {

using namespace plat::opos;

// ---- CCommonProperty

struct CCommonProperty::Data {
    std::mutex mutex;
    std::map<LONG, LONG> numbers;
    std::map<LONG, std::u16string> strings;
};

CCommonProperty::CCommonProperty() : m_d(std::make_unique<Data>()) {}
CCommonProperty::~CCommonProperty() = default;

LONG CCommonProperty::GetNumber(LONG id)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->numbers.find(id);
    return it == m_d->numbers.end() ? 0 : it->second;
}

LONG CCommonProperty::GetString(std::u16string& out, LONG id)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto it = m_d->strings.find(id);
    out = it == m_d->strings.end() ? std::u16string() : it->second;
    return it == m_d->strings.end() ? 1 : 0;
}

void CCommonProperty::SetNumber(LONG id, LONG value)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->numbers[id] = value;
}

void CCommonProperty::SetString(LONG id, const std::u16string& value)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->strings[id] = value;
}

void CCommonProperty::Reset()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    m_d->numbers.clear();
    m_d->strings.clear();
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
void COposEvent::RemoveAll(LONG type)
{
    m_d->queue.removeIf([type](const iocore::QueuedEvent& e) { return type == 0 || e.type == type; });
}
void COposEvent::Freeze(bool on) { m_d->queue.freeze(on); }
bool COposEvent::IsFrozen() const { return m_d->queue.frozen(); }
size_t COposEvent::Pending() const { return m_d->queue.pending(); }
void COposEvent::SetAccepting(bool on) { m_d->queue.setAccepting(on); }
void COposEvent::Stop() { m_d->queue.stop(); }

// ---- CSoBase

namespace {

struct OpenKind {
    LONG kind, option;
};
// Printer, drawer, display.
constexpr OpenKind kOpenKinds[] = {{30, 0}, {18, 1}, {18, 0}};

}   // namespace

void CSoBase::Construct()
{
    m_property = new CCommonProperty();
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

LONG CSoBase::OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG kind,
                       LONG option)
{
    if (m_open) return OPOS_E_ILLEGAL;
    bool known = false;
    for (const OpenKind& k : kOpenKinds) known = known || (k.kind == kind && k.option == option);
    if (!known) return OPOS_E_ILLEGAL;
    std::u16string cls = plat::toUtf16(deviceClass ? deviceClass : "");
    std::u16string name = plat::toUtf16(logicalName ? logicalName : "");
    if (cls.empty() || name.empty()) return OPOS_E_NOEXIST;
    auto key = iocore::DeviceKey::open(cls + u"\\" + name);
    if (!key) return OPOS_E_NOEXIST;
    m_logicalName = name;
    m_deviceKey = cls + u"\\" + name;
    m_kind = kind;
    m_option = option;
    m_traceSwitch = key->number(u"Trace", 0);
    m_optionA = key->number(u"OptionA", 0);
    m_optionB = key->number(u"OptionB", 0);
    m_optionC = key->number(u"OptionC", 0);
    m_unicodeFlag = key->number(u"Unicode", 0);
    m_standAloneFlag = key->number(u"StandAlone", 0);
    m_multiInterfaceFlag = key->number(u"MultiInterface", 0);
    m_sharedUsbFlag = key->number(u"SharedUSB", 0);
    m_portOwnerFlag = key->number(u"PortOwner", 0);
    m_keepOfflineFlag = key->number(u"KeepOffline", 0);
    m_deferredAutoDisable = key->number(u"DeferredAutoDisable", 0);
    m_openResult = 0;
    if (!m_trace) m_trace = new CSoTrace(m_deviceKey);
    if (!m_events) m_events = new COposEvent(this);
    m_events->SetAccepting(true);
    m_control->set(control);
    return OPOS_SUCCESS;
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
    if (m_property) m_property->SetNumber(PIDX_FreezeEvents, freeze ? 1 : 0);
    if (m_events) m_events->Freeze(freeze != 0);
}

void CSoBase::COFreeze(LONG freeze)
{
    if (m_events) m_events->Freeze(freeze != 0);
}

LONG CSoBase::IsFrozen() { return m_events && m_events->IsFrozen() ? 1 : 0; }

void CSoBase::QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
{
    if (m_events) m_events->QueueEvent(type, n1, n2, n3, text);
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

void CSoBase::SleepWPM(DWORD ms, LONG, LONG)
{
    plat::sleepMs(static_cast<std::uint32_t>(std::min<DWORD>(ms, iocore::kLongestWaitMs)));
}

DWORD CSoBase::WaitForSingleObjectWPM(HANDLE handle, DWORD ms, LONG, LONG)
{
    if (ms == INFINITE || ms > static_cast<DWORD>(iocore::kLongestWaitMs)) ms = iocore::kLongestWaitMs;
    DWORD r = WaitForSingleObject(handle, ms);
    return r == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

LONG CSoBase::ConvertToBinary(const std::u16string& text, CoreBytes& bytes)
{
    bytes.clear();
    LONG mode = m_property ? m_property->GetNumber(PIDX_BinaryConversion) : 0;
    switch (mode) {
    case 0:
        for (char16_t c : text) bytes += static_cast<char>(c & 0xFF);
        return OPOS_SUCCESS;
    case 1:   // two characters 0x30..0x3F per byte: high nibble, low nibble
        if (text.size() % 2) return OPOS_E_ILLEGAL;
        for (size_t i = 0; i < text.size(); i += 2) {
            char16_t hi = text[i], lo = text[i + 1];
            if (hi < 0x30 || hi > 0x3F || lo < 0x30 || lo > 0x3F) return OPOS_E_ILLEGAL;
            bytes += static_cast<char>(((hi - 0x30) << 4) | (lo - 0x30));
        }
        return OPOS_SUCCESS;
    case 2:   // three decimal digits per byte
        if (text.size() % 3) return OPOS_E_ILLEGAL;
        for (size_t i = 0; i < text.size(); i += 3) {
            int v = 0;
            for (size_t k = 0; k < 3; ++k) {
                char16_t c = text[i + k];
                if (c < u'0' || c > u'9') return OPOS_E_ILLEGAL;
                v = v * 10 + (c - u'0');
            }
            if (v > 255) return OPOS_E_ILLEGAL;
            bytes += static_cast<char>(v);
        }
        return OPOS_SUCCESS;
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CSoBase::ConvertToBinary(const std::string& text, CoreBytes& bytes)
{
    std::u16string wide;
    for (unsigned char c : text) wide += static_cast<char16_t>(c);
    return ConvertToBinary(wide, bytes);
}

LONG CSoBase::CheckState(LONG mask)
{
    if ((mask & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((mask & kMustBeClaimed) && (!m_property || !m_property->GetNumber(PIDX_Claimed)))
        return OPOS_E_NOTCLAIMED;
    if ((mask & kMustBeEnabled) && (!m_property || !m_property->GetNumber(PIDX_DeviceEnabled)))
        return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

void CSoBase::PMDataEvent(const BYTE*, LONG) {}
void CSoBase::PMNotifyEvent(LONG, const BYTE*, LONG) {}
void CSoBase::PMPortEvent(LONG) {}
void CSoBase::PMPowerEvent(LONG) {}
void CSoBase::PMSendEvent(LONG, LONG, LONG, LONG) {}
void CSoBase::ProcessEvents() {}

LONG CSoBase::FireData(LONG status) { return SOData(status); }

LONG CSoBase::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    std::u16string t = text;
    return SODirectIO(eventNumber, &data, &t);
}

LONG CSoBase::FireError(LONG resultCode, LONG extended, LONG locus)
{
    LONG response = OPOS_ER_RETRY;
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

}   // namespace iocoreb
