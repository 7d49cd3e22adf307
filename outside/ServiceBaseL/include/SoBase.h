// The legacy OPOS service base: the common property object, the tracer, the event queue, the base
// class of every legacy service object (printer, line display, MICR), and the apartment class
// factory. The tracer, the queue and the factory are the device cores' (outside/IoCoreCommon/faces/
// ServiceBaseFace.h).
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLExport.h"
#include "outside/IoCoreCommon/TraceWriter.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"
#include "platform/com/Automation.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace iocore {
class ControlLink;
}

namespace servicebasel {

// The indexed OPOS property store (numbers 1..14 and 501..505, texts from 1000001). A read answers
// what was stored last (0 or "" before, and after Reset).
class SOBASEL_EXPORT CCommonProperty {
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

#include "outside/IoCoreCommon/faces/ServiceBaseFace.h"

// Base of every legacy service object.
class SOBASEL_EXPORT CSoBase : public plat::com::DispatchObject {
public:
    // CheckState bits.
    enum : LONG { kMustBeOpen = 1, kMustBeClaimed = 2, kMustBeEnabled = 4 };

    // (kind, option): (30, 0) printer, (23, 0) MICR, (18, 0) line display. Reads the device key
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
    // The reverse for data handed to the application: each byte as one character (0), two
    // characters 0x30..0x3F (1) or three decimal digits (2); OPOS_E_ILLEGAL for another mode.
    LONG ConvertToASCII(const CoreBytes& bytes, std::u16string& text);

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
    // The hooks the default FireError and FireStatusUpdate call (a service overrides them): fire
    // the error with the response 11 proposed and answer the response; fire the status update.
    virtual LONG SOError(LONG resultCode, LONG extended, LONG locus);
    virtual LONG SOStatusUpdate(LONG status);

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
    // The convertible mode: [ClaimSetup] (1 when absent: the claim-time set-up runs), [SecondClaim],
    // [ConvertibleModeC] (0 when absent).
    LONG m_claimSetup = 1, m_secondClaim = 0, m_convertibleModeC = 0;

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

}   // namespace servicebasel

using servicebasel::CCommonProperty;
using servicebasel::COleObjectFactoryApart;
using servicebasel::COposEvent;
using servicebasel::CSoBase;
using servicebasel::CSoRuntimeClass;
using servicebasel::CSoTrace;
