// The OPOS service base of device core B: the common property object, the tracer, the event queue,
// the base class of every service object, and the apartment class factory.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/TraceWriter.h"
#include "platform/com/Automation.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace iocore {
class ControlLink;
}

namespace iocoreb {

// The indexed OPOS property store (numbers 1..14 and 501..505, texts from 1000001). A read answers
// what was stored last (0 or "" before, and after Reset).
class IOCOREB_EXPORT CCommonProperty {
public:
    CCommonProperty();
    virtual ~CCommonProperty();
    virtual LONG GetNumber(LONG id);
    // 0, or 1 when nothing is stored under id (out is then empty).
    virtual LONG GetString(std::u16string& out, LONG id);
    virtual void SetNumber(LONG id, LONG value);
    virtual void SetString(LONG id, const std::u16string& value);
    virtual void Reset();

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

class IOCOREB_EXPORT CSoTrace {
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

// The event queue: delivered in order on its own thread to the service object's Fire* operations.
class IOCOREB_EXPORT COposEvent {
public:
    enum : LONG { Data = 1, DirectIO = 2, Error = 4, OutputComplete = 8, StatusUpdate = 16 };
    explicit COposEvent(CSoBase* target);
    virtual ~COposEvent();
    // For DirectIO the numbers are event number, data and unused; for error: code, extended, locus.
    virtual void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // type 0 drops every waiting event, otherwise the waiting events of that type.
    virtual void RemoveAll(LONG type);
    void Freeze(bool on);
    bool IsFrozen() const;
    size_t Pending() const;
    // Not accepting (after OpenExit): queued and new events are dropped; the thread stays.
    void SetAccepting(bool on);
    void Stop();

private:
    struct Impl;
    std::shared_ptr<Impl> m_d;
};

// Base of every service object of core B.
class IOCOREB_EXPORT CSoBase : public plat::com::DispatchObject {
public:
    // CheckState bits.
    enum : LONG { kMustBeOpen = 1, kMustBeClaimed = 2, kMustBeEnabled = 4 };

    // (kind, option): (30, 0) printer, (18, 1) drawer, (18, 0) display. Reads the device key
    // "class\name": 0; OPOS_E_NOEXIST when it is missing or class or name is no safe name;
    // OPOS_E_ILLEGAL when open already or for another kind.
    LONG OpenInit(const char* deviceClass, const char* logicalName, IDispatch* control, LONG kind,
                  LONG option);
    void OpenExit();
    // The folder of the module of the most derived class: 0, or non-zero.
    LONG GetSoPath(std::u16string& folder);
    // FreezeEvents: the property and the queue; COFreeze only the queue.
    void Freeze(LONG freeze);
    void COFreeze(LONG freeze);
    LONG IsFrozen();
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // Fire at once through the control object.
    LONG SOError(LONG resultCode, LONG extended, LONG locus, LONG* response);
    LONG SOStatusUpdate(LONG status);
    LONG SOData(LONG status);
    LONG SODirectIO(LONG eventNumber, LONG* data, std::u16string* text);
    LONG SOOutputComplete(LONG outputId);
    // Sleep or wait on the platform clock while events go on flowing (they run on their own thread).
    // WaitForSingleObjectWPM: 0 signalled, 258 time-out.
    void SleepWPM(DWORD ms, LONG pump, LONG reserved);
    DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms, LONG pump, LONG reserved);
    // Applies BinaryConversion (0 none, 1 nibble, 2 decimal): 0, or OPOS_E_ILLEGAL for text that does not fit.
    LONG ConvertToBinary(const std::string& text, CoreBytes& bytes);
    LONG ConvertToBinary(const std::u16string& text, CoreBytes& bytes);

    // Slot order: the check, the port callbacks (InitPort with a CSoBase), event processing, firing.
    // CheckState: 0, or OPOS_E_CLOSED not open, OPOS_E_NOTCLAIMED not claimed, OPOS_E_DISABLED not
    // enabled, for the bits asked.
    virtual LONG CheckState(LONG mask);
    virtual void PMDataEvent(const BYTE* data, LONG length);
    virtual void PMNotifyEvent(LONG code, const BYTE* data, LONG length);
    virtual void PMPortEvent(LONG code);
    virtual void PMPowerEvent(LONG state);
    virtual void PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG value2);
    virtual void ProcessEvents();
    virtual LONG FireData(LONG status);
    virtual LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text);
    virtual LONG FireError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG FireOutputComplete(LONG outputId);
    virtual LONG FireStatusUpdate(LONG status);

    // State after OpenInit (registry values of the device key in brackets).
    CCommonProperty* m_property = nullptr;
    LONG m_open = 0;
    LONG m_openResult = 0;
    std::u16string m_deviceKey;   // "class\name"
    std::u16string m_logicalName;
    LONG m_kind = 0, m_option = 0;
    LONG m_traceSwitch = 0;   // [Trace]
    CSoTrace* m_trace = nullptr;
    COposEvent* m_events = nullptr;
    LONG m_optionA = 0, m_optionB = 0, m_optionC = 0;   // [OptionA], [OptionB], [OptionC]
    LONG m_unicodeFlag = 0;                             // [Unicode]
    LONG m_standAloneFlag = 0;                          // [StandAlone]
    LONG m_multiInterfaceFlag = 0;                      // [MultiInterface]
    LONG m_sharedUsbFlag = 0;                           // [SharedUSB]
    LONG m_portOwnerFlag = 0;                           // [PortOwner]
    LONG m_keepOfflineFlag = 0;                         // [KeepOffline]
    LONG m_deferredAutoDisable = 0;                     // [DeferredAutoDisable]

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

struct CSoRuntimeClass {
    const char* className;
    IUnknown* (*createObject)();
};

class IOCOREB_EXPORT COleObjectFactoryApart : public plat::com::ClassFactoryBase {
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
    static HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    // Writes (or removes) the entries of the factories that live in the module of moduleAddress.
    static HRESULT UpdateRegistryAll(bool registering, const void* moduleAddress);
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

}   // namespace iocoreb

using iocoreb::CCommonProperty;
using iocoreb::COleObjectFactoryApart;
using iocoreb::COposEvent;
using iocoreb::CSoBase;
using iocoreb::CSoRuntimeClass;
using iocoreb::CSoTrace;
