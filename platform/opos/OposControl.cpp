#include "platform/opos/OposControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/com/Automation.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/registry/Registry.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

namespace plat::opos {

using plat::com::CallArg;
using plat::com::Variant;

namespace {

enum Method {
    kOpenService,
    kCloseService,
    kClaimDevice,
    kReleaseDevice,
    kGetPropertyNumber,
    kSetPropertyNumber,
    kGetPropertyString,
    kSetPropertyString,
    kGetOpenResult,
    kMethodCount
};

// Names the service object must answer; the second is the older name accepted in its place.
struct MethodName {
    const char16_t* name;
    const char16_t* older;
    bool required;
};
constexpr MethodName kMethods[kMethodCount] = {
    {u"OpenService", nullptr, true},       {u"CloseService", u"Close", true},
    {u"ClaimDevice", u"Claim", true},      {u"ReleaseDevice", u"Release", true},
    {u"GetPropertyNumber", nullptr, true}, {u"SetPropertyNumber", nullptr, true},
    {u"GetPropertyString", nullptr, true}, {u"SetPropertyString", nullptr, true},
    {u"GetOpenResult", nullptr, false},
};

}   // namespace

std::string quoteText(std::u16string_view text)
{
    std::string out = "\"";
    for (unsigned char c : plat::toUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += plat::format("\\x%02X", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string OposEvent::describe() const
{
    switch (kind) {
    case Kind::Data: return plat::format("event SOData status=%d", values[0]);
    case Kind::DirectIO:
        return plat::format("event SODirectIO number=%d data=%d string=", values[0], values[1]) +
            quoteText(text);
    case Kind::Error:
        return plat::format("event SOError rc=%d ext=%d locus=%d response=%d", values[0], values[1],
                            values[2], values[3]);
    case Kind::OutputComplete: return plat::format("event SOOutputComplete id=%d", values[0]);
    case Kind::StatusUpdate: return plat::format("event SOStatusUpdate status=%d", values[0]);
    }
    return "event ?";
}

struct ControlObject::EventState {
    mutable std::mutex mutex;
    std::condition_variable_any arrived;
    std::vector<OposEvent> events;
    std::function<void(const OposEvent&)> handler;
    std::optional<LONG> errorResponse;

    void add(const OposEvent& e)
    {
        std::function<void(const OposEvent&)> h;
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
            h = handler;
        }
        plat::notifyAll(arrived);
        if (h) h(e);
    }
};

// The control's IDispatch: the callbacks a service object fires its events through.
class ControlObject::Sink : public plat::com::DispatchObject {
public:
    explicit Sink(std::shared_ptr<EventState> state)
        : DispatchObject(dispatchMap(), this), m_state(std::move(state))
    {}

    void SOData(LONG status) { add(OposEvent::Kind::Data, {status}); }
    void SODirectIO(LONG eventNumber, LONG* data, BSTR* text)
    {
        OposEvent e;
        e.kind = OposEvent::Kind::DirectIO;
        e.values[0] = eventNumber;
        e.values[1] = *data;
        e.text = plat::com::bstrView(*text);
        m_state->add(e);
    }
    void SOError(LONG resultCode, LONG resultCodeExtended, LONG errorLocus, LONG* errorResponse)
    {
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->errorResponse) *errorResponse = *m_state->errorResponse;
        }
        add(OposEvent::Kind::Error, {resultCode, resultCodeExtended, errorLocus, *errorResponse});
    }
    void SOOutputComplete(LONG outputId) { add(OposEvent::Kind::OutputComplete, {outputId}); }
    void SOStatusUpdate(LONG status) { add(OposEvent::Kind::StatusUpdate, {status}); }
    LONG SOProcessID() { return static_cast<LONG>(GetCurrentProcessId()); }

    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    void add(OposEvent::Kind kind, std::initializer_list<LONG> values)
    {
        OposEvent e;
        e.kind = kind;
        size_t i = 0;
        for (LONG v : values) e.values[i++] = v;
        m_state->add(e);
    }

    std::shared_ptr<EventState> m_state;
};

namespace {
// Service objects should resolve these by name; the ids are fixed so that they need not.
const plat::com::DispatchEntry kSinkTable[] = {
    POS_DISP_FUNCTION(ControlObject::Sink, SOData, 1),
    POS_DISP_FUNCTION(ControlObject::Sink, SODirectIO, 2),
    POS_DISP_FUNCTION(ControlObject::Sink, SOError, 3),
    POS_DISP_FUNCTION(ControlObject::Sink, SOOutputComplete, 4),
    POS_DISP_FUNCTION(ControlObject::Sink, SOStatusUpdate, 5),
    POS_DISP_FUNCTION(ControlObject::Sink, SOProcessID, 9),
};
}   // namespace

std::span<const plat::com::DispatchEntry> ControlObject::Sink::dispatchMap() { return kSinkTable; }

ControlObject::ControlObject() : m_events(std::make_shared<EventState>()), m_ids(kMethodCount, DISPID_UNKNOWN)
{
    m_sink = new Sink(m_events);
}

ControlObject::~ControlObject()
{
    if (isOpen()) close();
    {
        std::lock_guard lock(m_events->mutex);
        m_events->handler = nullptr;
    }
    // The service object may keep its reference to the sink; the events state outlives us then.
    m_sink->Release();
}

IDispatch* ControlObject::controlDispatch() const { return m_sink->dispatch(); }

LONG ControlObject::open(std::u16string_view category, std::u16string_view logicalName)
{
    m_openError.clear();
    m_openExtended = 0;
    auto fail = [&](LONG openResult, LONG rc, std::string why) {
        m_openResult = openResult;
        m_openError = std::move(why);
        return rc;
    };
    if (isOpen()) return fail(OPOS_OR_ALREADYOPEN, OPOS_E_ILLEGAL, "the control is open already");
    const std::string cat = plat::toUtf8(category), name = plat::toUtf8(logicalName);
    // The names become one key each below ServiceOPOS; a separator would reach elsewhere.
    if (category.empty() || logicalName.empty() || category.find(u'\\') != std::u16string_view::npos ||
        logicalName.find(u'\\') != std::u16string_view::npos)
        return fail(OPOS_OR_REGBADNAME, OPOS_E_NOEXIST,
                    "bad device category or logical name \"" + cat + "\\" + name + "\"");

    const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + std::u16string(category) + u"\\" +
        std::u16string(logicalName);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fail(OPOS_OR_REGBADNAME, OPOS_E_NOEXIST,
                    "no logical device \"" + name + "\" in category \"" + cat + "\"");
    DWORD type = 0, size = 0;
    std::u16string progId;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= 2) {
        std::vector<BYTE> data(size + 2);
        if (RegQueryValueExW(key, nullptr, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            progId.assign(size / 2, u'\0');
            std::memcpy(progId.data(), data.data(), progId.size() * 2);
            while (!progId.empty() && progId.back() == 0) progId.pop_back();
        }
    }
    RegCloseKey(key);
    if (progId.empty())
        return fail(OPOS_OR_REGPROGID, OPOS_E_NOSERVICE,
                    "logical device \"" + name + "\" names no service object");
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid)))
        return fail(OPOS_OR_REGPROGID, OPOS_E_NOSERVICE,
                    "service object \"" + plat::toUtf8(progId) + "\" is not registered");

    plat::com::ComPtr<IUnknown> unknown;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.putVoid());
    if (FAILED(hr))
        return fail(OPOS_OR_CREATE, OPOS_E_NOSERVICE,
                    "cannot create \"" + plat::toUtf8(progId) + "\": " + plat::com::describeHresult(hr) +
                        " " + plat::com::lastCreateError());
    plat::com::ComPtr<IDispatch> so;
    if (FAILED(unknown.queryInterface(IID_IDispatch, so)) || !so)
        return fail(OPOS_OR_CREATE, OPOS_E_NOSERVICE, "\"" + plat::toUtf8(progId) + "\" has no IDispatch");
    unknown.reset();

    std::vector<DISPID> ids(kMethodCount, DISPID_UNKNOWN);
    for (int i = 0; i < kMethodCount; ++i) {
        if (FAILED(plat::com::getDispatchId(so.get(), kMethods[i].name, &ids[i])) &&
            (!kMethods[i].older || FAILED(plat::com::getDispatchId(so.get(), kMethods[i].older, &ids[i])))) {
            ids[i] = DISPID_UNKNOWN;
            if (kMethods[i].required)
                return fail(OPOS_OR_BADIF, OPOS_E_NOSERVICE,
                            "\"" + plat::toUtf8(progId) + "\" has no method " +
                                plat::toUtf8(kMethods[i].name));
        }
    }

    Variant r;
    hr = plat::com::invoke(so.get(), ids[kOpenService], {category, logicalName, m_sink->dispatch()}, &r);
    if (FAILED(hr))
        return fail(OPOS_OR_BADIF, OPOS_E_NOSERVICE,
                    "OpenService of \"" + plat::toUtf8(progId) +
                        "\" failed: " + plat::com::describeHresult(hr));
    LONG rc = r.asLong(OPOS_E_FAILURE);
    if (rc != OPOS_SUCCESS) {
        LONG openResult = OPOS_OR_FAILEDOPEN;
        if (ids[kGetOpenResult] != DISPID_UNKNOWN) {
            Variant o;
            if (SUCCEEDED(plat::com::invoke(so.get(), ids[kGetOpenResult], {}, &o)))
                openResult = o.asLong(OPOS_OR_FAILEDOPEN);
        }
        Variant e;
        if (ids[kGetPropertyNumber] != DISPID_UNKNOWN &&
            SUCCEEDED(plat::com::invoke(so.get(), ids[kGetPropertyNumber], {PIDX_ResultCodeExtended}, &e)))
            m_openExtended = e.asLong(0);
        return fail(openResult, rc, plat::format("OpenService answered %d", rc));
    }
    m_so = std::move(so);
    m_ids = std::move(ids);
    forgetNamedIds();
    m_openResult = OPOS_SUCCESS;
    return OPOS_SUCCESS;
}

LONG ControlObject::invokeLong(int which, std::initializer_list<CallArg> args)
{
    if (!isOpen()) return OPOS_E_CLOSED;
    Variant r;
    if (FAILED(plat::com::invoke(m_so.get(), m_ids[which], args, &r))) return OPOS_E_NOSERVICE;
    return r.asLong(OPOS_E_FAILURE);
}

LONG ControlObject::close()
{
    if (!isOpen()) return OPOS_E_CLOSED;
    LONG rc = invokeLong(kCloseService, {});
    m_so.reset();
    forgetNamedIds();
    return rc;
}

LONG ControlObject::claim(LONG timeoutMs) { return invokeLong(kClaimDevice, {timeoutMs}); }
LONG ControlObject::release() { return invokeLong(kReleaseDevice, {}); }

LONG ControlObject::setDeviceEnabled(bool enabled)
{
    if (!isOpen()) return OPOS_E_CLOSED;
    setPropertyNumber(PIDX_DeviceEnabled, enabled ? 1 : 0);
    return resultCode();
}

LONG ControlObject::resultCode() { return isOpen() ? getPropertyNumber(PIDX_ResultCode) : OPOS_E_CLOSED; }
LONG ControlObject::resultCodeExtended()
{
    return isOpen() ? getPropertyNumber(PIDX_ResultCodeExtended) : m_openExtended;
}

LONG ControlObject::getPropertyNumber(LONG index)
{
    if (!isOpen()) return 0;
    Variant r;
    if (FAILED(plat::com::invoke(m_so.get(), m_ids[kGetPropertyNumber], {index}, &r))) return 0;
    return r.asLong(0);
}

std::u16string ControlObject::getPropertyString(LONG index)
{
    if (!isOpen()) return {};
    Variant r;
    if (FAILED(plat::com::invoke(m_so.get(), m_ids[kGetPropertyString], {index}, &r)) || r.vt != VT_BSTR)
        return {};
    return std::u16string(plat::com::bstrView(r.bstrVal));
}

void ControlObject::setPropertyNumber(LONG index, LONG value)
{
    if (isOpen()) plat::com::invoke(m_so.get(), m_ids[kSetPropertyNumber], {index, value}, nullptr);
}

void ControlObject::setPropertyString(LONG index, std::u16string_view value)
{
    if (isOpen()) plat::com::invoke(m_so.get(), m_ids[kSetPropertyString], {index, value}, nullptr);
}

HRESULT ControlObject::call(std::u16string_view method, std::span<const CallArg> args, VARIANT* result,
                            UINT* argErr)
{
    if (!isOpen()) {
        // As every method of a closed control answers.
        if (result) {
            VariantClear(result);
            result->vt = VT_I4;
            result->lVal = OPOS_E_CLOSED;
        }
        return S_OK;
    }
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = idOfName(method, &id);
    if (FAILED(hr)) return hr;
    return plat::com::invoke(m_so.get(), id, args, result, DISPATCH_METHOD, argErr);
}

HRESULT ControlObject::idOfName(std::u16string_view name, DISPID* id)
{
    if (m_namedIdsBusy.test_and_set(std::memory_order_acquire))
        return plat::com::getDispatchId(m_so.get(), name, id);
    struct Done {
        std::atomic_flag& busy;
        ~Done() { busy.clear(std::memory_order_release); }
    } done{m_namedIdsBusy};
    for (const NamedId& n : m_namedIds) {
        if (n.name == name) {
            *id = n.id;
            return S_OK;
        }
    }
    const HRESULT hr = plat::com::getDispatchId(m_so.get(), name, id);
    // Only names the service object knows are kept; an unknown one is asked about each time.
    if (SUCCEEDED(hr)) m_namedIds.push_back({std::u16string(name), *id});
    return hr;
}

void ControlObject::forgetNamedIds() { m_namedIds.clear(); }

void ControlObject::setEventHandler(std::function<void(const OposEvent&)> handler)
{
    std::lock_guard lock(m_events->mutex);
    m_events->handler = std::move(handler);
}

void ControlObject::setErrorResponse(LONG response)
{
    std::lock_guard lock(m_events->mutex);
    m_events->errorResponse = response;
}

void ControlObject::clearErrorResponse()
{
    std::lock_guard lock(m_events->mutex);
    m_events->errorResponse.reset();
}

std::vector<OposEvent> ControlObject::events() const
{
    std::lock_guard lock(m_events->mutex);
    return m_events->events;
}

size_t ControlObject::eventCount() const
{
    std::lock_guard lock(m_events->mutex);
    return m_events->events.size();
}

size_t ControlObject::waitForEvents(size_t count, DWORD timeoutMs)
{
    const std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
    std::unique_lock lock(m_events->mutex);
    while (m_events->events.size() < count) {
        if (!plat::clock().waitUntil(m_events->arrived, lock, deadline)) break;
    }
    return m_events->events.size();
}

}   // namespace plat::opos
