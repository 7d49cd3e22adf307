// The OPOS service base of the device core: the common property object, the tracer, the event queue
// with its event thread, the base class of every service object, and the apartment class factory.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/TraceWriter.h"
#include "platform/com/Automation.h"
#include "platform/com/Unknown.h"
#include "platform/opos/OposConstants.h"

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace iocore {
class ControlLink;
}

// OPOS common properties by their published index: numbers 1..14 and 501..505, strings 1000001..1000004.
// Nothing is checked: a read returns what was stored last (0 or "" before).
class IOCORE_EXPORT CSoProperty {
public:
    CSoProperty();
    virtual ~CSoProperty();
    virtual LONG GetPropertyNumber(LONG index);
    virtual std::u16string GetPropertyString(LONG index);
    virtual void SetPropertyNumber(LONG index, LONG value);
    virtual void SetPropertyString(LONG index, const std::u16string& value);

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

// Trace lines of the service object, written to the platform trace sink. Only the arguments the
// caller passes are shown; BSTR and string arguments appear as their text, pointers as their target.
class IOCORE_EXPORT CSoTrace {
public:
    explicit CSoTrace(const std::u16string& deviceKey = u"");
    virtual ~CSoTrace();
    // typeCodes: one code per argument (0x03 long, 0x0E narrow string, 0x09 IDispatch*, 0x43 long*,
    // 0x48 BSTR*), zero-terminated; kind 1 is a method call.
    void TraceMethod(const char* name, int kind, const BYTE* typeCodes, ...);
    void TraceResult(LONG result, LONG extended);
    void TraceGetProp(const char* name, LONG value);
    void TraceGetProp(const char* name, const std::u16string& value);
    void TraceSetProp(const char* name, LONG value);
    void TraceSetProp(const char* name, const std::u16string& value);

private:
    iocore::TraceWriter m_writer;
};

class CSoBase;

// The event queue. Events are delivered in order on the queue's own thread to the service object's
// Fire* operations; while frozen they wait.
class IOCORE_EXPORT COposEvent {
public:
    enum : LONG { DirectIO = 2, Error = 4, OutputComplete = 8, StatusUpdate = 16, Data = 1 };
    explicit COposEvent(CSoBase* target);
    virtual ~COposEvent();
    // type: 1 data, 2 DirectIO, 4 error, 8 output complete, 16 status update. For DirectIO the three
    // numbers are event number, data and unused; for error: code, extended, locus; otherwise the first.
    virtual void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // kind 0 removes every queued event, 4 only the output-complete events.
    virtual void RemoveAll(LONG kind);
    void Freeze(bool on);
    bool IsFrozen() const;
    size_t Pending() const;
    // While not accepting (after the service base's OpenExit) queued and new events are dropped;
    // the thread stays until the queue is destroyed.
    void SetAccepting(bool on);
    // Ends the thread (pending events are dropped); the destructor calls it.
    void Stop();

private:
    struct Impl;
    std::shared_ptr<Impl> m_d;
};

// Base of every service object: an automation object over the derived class's dispatch table.
class IOCORE_EXPORT CSoBase : public plat::com::DispatchObject {
public:
    // OPOS result codes the base returns.
    enum : LONG {
        kSuccess = plat::opos::OPOS_SUCCESS,
        kIllegal = plat::opos::OPOS_E_ILLEGAL,
        kNoExist = plat::opos::OPOS_E_NOEXIST,
        kFailure = plat::opos::OPOS_E_FAILURE,
    };

    // deviceClass "POSPrinter" and the logical name; control is the control object's IDispatch (held
    // until OpenExit). Reads the device key; 0, or OPOS_E_NOEXIST when the key is missing,
    // OPOS_E_ILLEGAL when open already.
    LONG OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG version,
                  LONG reserved);
    void OpenExit();
    // The folder of the module that holds the service object (0), or non-zero.
    LONG GetSoPath(std::u16string& folder);
    // FreezeEvents: the property and the queue; COFreeze only the queue (the control's request).
    void Freeze(LONG freeze);
    void COFreeze(LONG freeze);
    // Fire the events to the control object at once (the event thread calls these through Fire*).
    LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response);
    LONG SOStatusUpdate(LONG status);
    LONG SOData(LONG status);
    LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text);
    LONG SOOutputComplete(LONG outputId);

    // Called on the event thread, in this slot order; the service object overrides some.
    virtual LONG FireData(LONG status);
    virtual LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text);
    virtual LONG FireError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG FireOutputComplete(LONG outputId);
    virtual LONG FireStatusUpdate(LONG status);

    // State after OpenInit.
    LONG m_openResult = 0;
    LONG m_open = 0;
    std::u16string m_deviceKey;   // "POSPrinter\<logical name>"
    std::u16string m_logicalName;
    LONG m_traceSwitch = 0;
    CSoTrace* m_trace = nullptr;
    COposEvent* m_events = nullptr;
    CSoProperty* m_property = nullptr;
    LONG m_unicodeFlag = 0;
    LONG m_adapterFlag = 0;
    LONG m_setupFlag = 0;
    LONG m_secondClaimFlag = 0;

protected:
    template <typename C>
    CSoBase(std::span<const plat::com::DispatchEntry> table, C* self) : DispatchObject(table, self)
    {
        Construct();
    }
    ~CSoBase() override;

private:
    void Construct();
    // Made by Construct: the inline constructor must not need the core's hidden members.
    iocore::ControlLink* m_control = nullptr;
};

// The run-time class handed to the factory: how to make one object.
struct CSoRuntimeClass {
    const char* className;
    IUnknown* (*createObject)();
};

// The apartment class factory of a service module. Each static factory object registers itself;
// the module's DllGetClassObject asks GetClassObject, its registration entries use UpdateRegistryAll.
class IOCORE_EXPORT COleObjectFactoryApart : public plat::com::ClassFactoryBase {
public:
    // Inline, so that the module lock counted is the service module's own.
    COleObjectFactoryApart(const CLSID& clsid, const CSoRuntimeClass* runtimeClass, BOOL multipleInstance,
                           const char16_t* progId)
        : ClassFactoryBase(&plat::com::moduleLockCount()), m_clsid(clsid), m_class(runtimeClass),
          m_multiple(multipleInstance), m_progId(progId ? progId : u"")
    {
        Register();
    }
    ~COleObjectFactoryApart();
    const CLSID& ClassId() const { return m_clsid; }
    const std::u16string& ProgId() const { return m_progId; }

    // Over the registered factories. UpdateRegistryAll writes (or removes) the in-process server
    // entries of the factories that live in the module containing moduleAddress.
    static HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    static HRESULT UpdateRegistryAll(bool registering, const void* moduleAddress);
    // The objects made by this factory, for a single-instance class (0 or 1 while one lives).
    bool MultipleInstance() const { return m_multiple != 0; }

protected:
    IUnknown* create() override;

private:
    void Register();
    CLSID m_clsid;
    const CSoRuntimeClass* m_class;
    BOOL m_multiple;
    std::u16string m_progId;
};
