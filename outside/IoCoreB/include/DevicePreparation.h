// Device preparation of core B: one preparation per physical printer, shared by the printer,
// drawer and display objects on it. Each object starts its own category with its parts; the
// preparation's thread brings each category up (Initialize) once the printer is there, recovers it
// after the printer came back (Recover), and lets it go at its Stop (Release).
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"

#include <memory>

namespace iocoreb {

// Handed to the firmware library: the progress of a long operation, per mille. Device core A's
// base has the same shape (a virtual destructor, then this one operation).
class IOCOREB_EXPORT CSetProgressBase {
public:
    virtual ~CSetProgressBase();
    virtual void SetProgress(LONG perMille) = 0;
};

// What a service tells the core about its device (SetDeviceInfo).
struct DEVICE_INFO {
    LONG valid = 0;   // 1 when the parts know the device
    LONG category = 0;
    std::u16string name;
};

// Base of the services' preparation parts.
class IOCOREB_EXPORT CDevicePreparationParts {
public:
    explicit CDevicePreparationParts(LONG category = 0);
    virtual ~CDevicePreparationParts();
    CDevicePreparationParts(const CDevicePreparationParts&);
    CDevicePreparationParts& operator=(const CDevicePreparationParts&);

    // Keeps value under id (0..31): 0, or OPOS_E_ILLEGAL.
    virtual LONG SetParameter(LONG id, void* value);
    // Brings the device up (the display's preparation, the drawer's device check): 1 done, other
    // values failed. The base answers 1.
    virtual LONG Initialize(LONG* extended);
    virtual LONG Release(LONG* extended);
    virtual LONG Recover(LONG* extended);
    virtual LONG IsThisDeviceCategory(LONG category);
    virtual LONG GetRecoveringDummyDataSize();
    // The base marks the information not valid.
    virtual LONG SetDeviceInfo(DEVICE_INFO* info);
    void* GetParameter(LONG id) const;
    LONG Category() const { return m_category; }

protected:
    static constexpr LONG kParameters = 32;
    LONG m_category;
    void* m_parameters[kParameters] = {};
};

class IOCOREB_EXPORT CDevicePreparation {
public:
    explicit CDevicePreparation(const std::string& printerKey);
    virtual ~CDevicePreparation();
    CDevicePreparation(const CDevicePreparation&) = delete;
    CDevicePreparation& operator=(const CDevicePreparation&) = delete;

    // Starts category (0 printer, 4 display, 5 or 6 drawer): doneEvent is signalled after its first
    // Initialize (also after a failed one, and at its Stop); an Initialize answering 1 marks state
    // initialised. OPOS_E_ILLEGAL without parts or when the category runs already.
    virtual LONG StartWithParts(LONG category, HANDLE doneEvent, CDevicePreparationParts* parts,
                                CPtrCommonState* state);
    // Ends category (-1 every one), with Release when it was brought up.
    virtual LONG Stop(LONG category);
    // -1 every category.
    virtual LONG Suspend(LONG category);
    virtual LONG Resume(LONG category);
    virtual LONG IsRunning(LONG category);
    virtual LONG GetLastResult(LONG category, LONG* extended);
    void SetPollInterval(DWORD ms);
    const std::string& PrinterKey() const { return m_key; }

protected:
    // Whether the printer can be prepared now (state items 4, 7 and 8 clear).
    virtual bool IsDeviceReady(CPtrCommonState* state);

private:
    struct Data;
    std::shared_ptr<Data> m_d;
    std::string m_key;
};

// One counted preparation per physical printer: the device key or logical name is resolved to the
// printer's port, so the objects of one printer share one preparation. The stand-alone pair gives an
// object a preparation of its own.
class IOCOREB_EXPORT CDevicePreparationFactory {
public:
    CDevicePreparationFactory();
    virtual ~CDevicePreparationFactory();

    CDevicePreparation* CreateInstance(const std::u16string& deviceKey);
    void ReleaseInstance(const std::u16string& deviceKey);
    CDevicePreparation* CreateInstanceForStandAlone(const std::u16string& deviceKey);
    void ReleaseInstanceForStandAlone(const std::u16string& deviceKey);
};

}   // namespace iocoreb

using iocoreb::CDevicePreparation;
using iocoreb::CDevicePreparationFactory;
using iocoreb::CDevicePreparationParts;
using iocoreb::DEVICE_INFO;
using iocoreb::CSetProgressBase;
