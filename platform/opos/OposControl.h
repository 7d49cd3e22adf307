// The control object stand-in: what a retail application holds to drive one logical device. It
// finds the device's service object by the ProgID registered for the logical name, creates it,
// opens it with the control's own IDispatch, through which the service object fires its events
// back (SOData, SODirectIO, SOError, SOOutputComplete, SOStatusUpdate, and SOProcessID as the one
// question it may ask), and then forwards calls and property access to it.
//
//   HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<category>\<logical name>   (default) = ProgID
//
// The key is read in the registry's default view; the registry treats OLEforRetail as one key in
// both views.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Unknown.h"
#include "platform/opos/OposConstants.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::opos {

struct OposEvent {
    enum class Kind { Data, DirectIO, Error, OutputComplete, StatusUpdate };
    Kind kind = Kind::Data;
    // Data: status. DirectIO: event number, data. Error: result code, extended, locus, response
    // (the value returned to the service object). OutputComplete: output id. StatusUpdate: status.
    LONG values[4] = {0, 0, 0, 0};
    std::u16string text;   // DirectIO's string

    // One line: "event SOError rc=N ext=N locus=N response=N" (the values in decimal).
    std::string describe() const;
};

// Text for an output line: UTF-8 between quotes, with \" \\ and \xNN for control characters.
std::string quoteText(std::u16string_view text);

class ControlObject {
public:
    ControlObject();
    ~ControlObject();
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

    // The result code; openResult() tells why an open failed (OPOS_OR_*, or what the service
    // object's GetOpenResult answers when its OpenService failed), and openError() says it in words.
    LONG open(std::u16string_view category, std::u16string_view logicalName);
    LONG close();
    LONG claim(LONG timeoutMs);
    LONG release();
    LONG setDeviceEnabled(bool enabled);
    bool isOpen() const { return static_cast<bool>(m_so); }
    LONG openResult() const { return m_openResult; }
    const std::string& openError() const { return m_openError; }

    LONG resultCode();
    // While not open: the extended code the service object held when its OpenService failed (0
    // for any other failed open).
    LONG resultCodeExtended();
    LONG getPropertyNumber(LONG index);
    std::u16string getPropertyString(LONG index);
    // Setting has no result of its own; read resultCode() after it.
    void setPropertyNumber(LONG index, LONG value);
    void setPropertyString(LONG index, std::u16string_view value);
    // Any method of the service object by name; the HRESULT of Invoke (the method's own result is in
    // *result).
    HRESULT call(std::u16string_view method, std::span<const plat::com::CallArg> args, VARIANT* result,
                 UINT* argErr = nullptr);

    IDispatch* serviceObject() const { return m_so.get(); }
    // The IDispatch the service object was given.
    IDispatch* controlDispatch() const;

    // Events arrive on the thread on which the service object fires them; the handler runs there.
    void setEventHandler(std::function<void(const OposEvent&)> handler);
    // The response SOError hands back; without one the service object's own proposal stays.
    void setErrorResponse(LONG response);
    void clearErrorResponse();
    std::vector<OposEvent> events() const;
    size_t eventCount() const;
    // Waits on the platform clock until at least `count` events have arrived in all, or timeoutMs
    // passed. Returns the number of events received so far.
    size_t waitForEvents(size_t count, DWORD timeoutMs);

    struct EventState;
    class Sink;

private:
    LONG invokeLong(int which, std::initializer_list<plat::com::CallArg> args);
    // The dispatch id of a name given to call(): the one the service object open now answered
    // before, or its answer now.
    HRESULT idOfName(std::u16string_view name, DISPID* id);
    void forgetNamedIds();

    std::shared_ptr<EventState> m_events;
    Sink* m_sink = nullptr;
    plat::com::ComPtr<IDispatch> m_so;
    std::vector<DISPID> m_ids;
    struct NamedId {
        std::u16string name;
        DISPID id;
    };
    std::vector<NamedId> m_namedIds;   // for m_so; a call that finds another thread at it asks m_so
    std::atomic_flag m_namedIdsBusy;
    LONG m_openResult = 0;
    LONG m_openExtended = 0;
    std::string m_openError;
};

}   // namespace plat::opos
