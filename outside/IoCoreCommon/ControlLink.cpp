/*
 * Fires OPOS events at a control object by method name. set() swaps the stored reference under the
 * mutex, while the event methods get a reference of their own from take() and make the call with
 * the mutex released. A handler may therefore call set() in the middle of an event without
 * deadlock, and the object it replaces lives until the call returns.
 */
#include "outside/IoCoreCommon/ControlLink.h"

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/opos/OposConstants.h"

namespace iocore {

using namespace plat::opos;

namespace {
// Releases the reference take() gave.
struct Held {
    IDispatch* p;
    ~Held()
    {
        if (p) p->Release();
    }
};
LONG resultOf(HRESULT hr) { return SUCCEEDED(hr) ? OPOS_SUCCESS : OPOS_E_FAILURE; }
}   // namespace

ControlLink::~ControlLink() { set(nullptr); }

void ControlLink::set(IDispatch* control)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Taking the new reference before dropping the old one keeps the object alive when the same
    // pointer is set again.
    if (control) control->AddRef();
    if (m_control) m_control->Release();
    m_control = control;
}

IDispatch* ControlLink::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_control) m_control->AddRef();
    return m_control;
}

LONG ControlLink::error(LONG resultCode, LONG extended, LONG locus, LONG* response)
{
    Held control{take()};
    if (!control.p) return OPOS_E_ILLEGAL;
    // Without a caller's response the control still gets a valid address, holding OPOS_ER_RETRY. r
    // is copied back even after a failed call.
    LONG r = response ? *response : OPOS_ER_RETRY;
    HRESULT hr = plat::com::invokeByName(control.p, u"SOError", {resultCode, extended, locus, &r}, nullptr);
    if (response) *response = r;
    return resultOf(hr);
}

LONG ControlLink::statusUpdate(LONG status)
{
    Held control{take()};
    if (!control.p) return OPOS_E_ILLEGAL;
    return resultOf(plat::com::invokeByName(control.p, u"SOStatusUpdate", {status}, nullptr));
}

LONG ControlLink::data(LONG status)
{
    Held control{take()};
    if (!control.p) return OPOS_E_ILLEGAL;
    return resultOf(plat::com::invokeByName(control.p, u"SOData", {status}, nullptr));
}

LONG ControlLink::directIO(LONG eventNumber, LONG* data, std::u16string* text)
{
    Held control{take()};
    if (!control.p) return OPOS_E_ILLEGAL;
    LONG d = data ? *data : 0;
    // s is passed by address, so the string read back and freed below is whichever one s holds
    // after the call, not necessarily this one.
    BSTR s = SysAllocStringLen(text ? text->data() : u"", text ? static_cast<UINT>(text->size()) : 0);
    HRESULT hr = plat::com::invokeByName(control.p, u"SODirectIO", {eventNumber, &d, &s}, nullptr);
    if (data) *data = d;
    if (text) *text = std::u16string(plat::com::bstrView(s));
    SysFreeString(s);
    return resultOf(hr);
}

LONG ControlLink::outputComplete(LONG outputId)
{
    Held control{take()};
    if (!control.p) return OPOS_E_ILLEGAL;
    return resultOf(plat::com::invokeByName(control.p, u"SOOutputComplete", {outputId}, nullptr));
}

}   // namespace iocore
