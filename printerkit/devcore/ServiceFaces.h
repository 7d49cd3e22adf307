// What the kit's parts use of the service base a device core gives the service object: the event
// queue the parts queue OPOS events on, the common property object that keeps the OPOS common
// values, and the device statistics the parts count and keep. A service hands the parts its
// core's objects bound to these faces (ServiceBinding.h).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"

#include <string>

namespace printerkit {

// Events are delivered in order on the queue's own thread; while frozen they wait.
class PRINTERKIT_EXPORT COposEvent {
public:
    enum : LONG { Data = 1, DirectIO = 2, Error = 4, OutputComplete = 8, StatusUpdate = 16 };
    virtual ~COposEvent();
    // For DirectIO the three numbers are event number, data and unused; for an error: code,
    // extended, locus; otherwise the first.
    virtual void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text) = 0;
    // type 0 drops every waiting event, otherwise the waiting events of that type.
    virtual void RemoveAll(LONG type) = 0;
};

// OPOS common properties by their published index: numbers 1..14 and 501..505, strings
// 1000001..1000004. A read returns what was stored last.
class PRINTERKIT_EXPORT CSoProperty {
public:
    virtual ~CSoProperty();
    virtual LONG GetPropertyNumber(LONG index) = 0;
    virtual std::u16string GetPropertyString(LONG index) = 0;
    virtual void SetPropertyNumber(LONG index, LONG value) = 0;
    virtual void SetPropertyString(LONG index, const std::u16string& value) = 0;
};

// Device statistics in the UnifiedPOS form, kept per device across processes. Ids: 0x20000 + the
// position in the printer statistics list; below 0x20000 the device information texts.
class PRINTERKIT_EXPORT CBaseStatistics {
public:
    virtual ~CBaseStatistics();
    // Loads the kept values; 0, or OPOS_E_ILLEGAL when the device key is unusable.
    virtual LONG InitStatistics() = 0;
    // Writes the values back.
    virtual LONG ExitStatistics() = 0;
    virtual LONG ResetStatistics(const std::u16string& names, LONG* extended) = 0;
    virtual LONG RetrieveStatistics(std::u16string& xml, LONG* extended) = 0;
    virtual LONG UpdateStatistics(const std::u16string& settings, LONG* extended) = 0;
    virtual LONG SetValue(LONG id, const std::u16string& text) = 0;
    // Adds count to a counting statistic.
    virtual LONG SetValue(LONG id, LONG count) = 0;
    virtual LONG InitInstance() = 0;
    virtual LONG SetAttribute(LONG id, LONG value) = 0;
    virtual LONG GetAttribute(LONG id, LONG* value) = 0;
    virtual LONG GetClaimedDevice() = 0;
    virtual LONG SetDeviceInfo(const std::u16string& name, const std::u16string& value) = 0;
};

// The printer's statistics: HoursPoweredCount runs while the port is open.
class PRINTERKIT_EXPORT CPtrStatistics : public CBaseStatistics {
public:
    virtual LONG PortOpen() = 0;
    virtual LONG PortClose() = 0;
};

}   // namespace printerkit
