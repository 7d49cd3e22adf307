// The bodies of the service-base parts both cores export alike (ServiceBaseFace.h) and of the
// members their CSoBase classes share: opening and closing the control, the module folder, the
// events fired through the control. Included by each core's SoBase.cpp inside its namespace; the
// core's CSoBase has the members used here (m_open, m_events, m_trace, m_property, m_control).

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

// ---- CSoBase: what both cores' service bases do alike

namespace {

// How a successful OpenInit ends: the tracer and the event queue, made once per object, and the
// queue taking events again.
void startTraceAndEvents(CSoBase* base, CSoTrace*& trace, COposEvent*& events,
                         const std::u16string& deviceKey)
{
    if (!trace) trace = new CSoTrace(deviceKey);
    if (!events) events = new COposEvent(base);
    events->SetAccepting(true);
}

}   // namespace

CSoBase::~CSoBase()
{
    OpenExit();
    if (m_events) m_events->Stop();
    delete m_events;
    delete m_trace;
    delete m_property;
    delete m_control;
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

// A base with fire hooks (SERVICEBASE_FIRE_HOOKS) fires errors through its virtual
// SOError(rc, ext, locus), which answers the response.
#ifdef SERVICEBASE_FIRE_HOOKS
LONG CSoBase::FireError(LONG resultCode, LONG extended, LONG locus)
{
    return SOError(resultCode, extended, locus);
}
#else
LONG CSoBase::FireError(LONG resultCode, LONG extended, LONG locus)
{
    LONG response = plat::opos::OPOS_ER_RETRY;
    SOError(resultCode, extended, locus, &response);
    return response;
}
#endif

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
