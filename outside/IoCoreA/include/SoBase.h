// The OPOS service base of the device core: the common property object, the tracer, the event queue
// with its event thread, the base class of every service object, and the apartment class factory.
// The tracer, the queue and the factory are written once for both cores
// (outside/IoCoreCommon/faces/ServiceBaseFace.h).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/TraceWriter.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"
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
    // The same store by the names the other bases' property objects use (GetString: 0).
    LONG GetNumber(LONG index) { return GetPropertyNumber(index); }
    void SetNumber(LONG index, LONG value) { SetPropertyNumber(index, value); }
    LONG GetString(std::u16string& out, LONG index)
    {
        out = GetPropertyString(index);
        return 0;
    }
    void SetString(LONG index, const std::u16string& value) { SetPropertyString(index, value); }

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

#include "outside/IoCoreCommon/faces/ServiceBaseFace.h"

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

    // deviceClass "POSPrinter" (kind 30) or "MICR" (kind 23) and the logical name; control is the
    // control object's IDispatch (held until OpenExit). Reads the device key; 0, or OPOS_E_NOEXIST
    // when the key is missing, OPOS_E_ILLEGAL when open already.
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
    LONG IsFrozen();
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text);
    // Sleep or wait on the platform clock while events go on flowing (they run on their own thread).
    // WaitForSingleObjectWPM: 0 signalled, 258 time-out.
    void SleepWPM(DWORD ms, LONG pump, LONG reserved);
    DWORD WaitForSingleObjectWPM(HANDLE handle, DWORD ms, LONG pump, LONG reserved);
    // Data handed to the application per BinaryConversion: each byte as one character (0), two
    // characters 0x30..0x3F (1) or three decimal digits (2); OPOS_E_ILLEGAL for another mode.
    LONG ConvertToASCII(const CoreBytes& bytes, std::u16string& text);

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
    // The convertible mode (registry values in brackets): [ClaimSetup] (1 when absent: the claim
    // runs the device set-up), [SecondClaim], [ConvertibleModeC] (0 when absent).
    LONG m_claimSetup = 1, m_secondClaim = 0, m_convertibleModeC = 0;
    LONG m_usbSerialCompatible = 0;   // [UsbSerialCompatible]
    LONG m_deferredAutoDisable = 0;   // [DeferredAutoDisable]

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
