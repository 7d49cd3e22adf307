// The device-sharing library of the legacy services: one preparation per physical printer, shared
// by the printer, line display and MICR services on it. Each service starts its own category with
// its parts; the preparation's thread brings each category up (Initialize) once the printer is
// there, recovers it after the printer went away and came back (Recover), and lets it go at its
// Stop (Release). The printer's presence is the process's connection to it (outside/IoCoreCommon,
// the one the legacy service base's port opens).
#pragma once

#include "outside/DeviceShareL/include/DeviceShareLExport.h"

#include <memory>
#include <string>

namespace devicesharel {

// The printer service's device state as this library reads it (the service's CPtrCommonState
// derives from it): the interface only, in its order of operations, without data. IsState(item,
// station): 1 when the item holds (4 off, 5 back after off, 7 offline, 8 off and offline).
class DEVICESHAREL_EXPORT CPtrBaseState {
public:
    virtual ~CPtrBaseState();
    virtual void InitInstance() = 0;
    virtual void SetState(LONG kind, LONG value) = 0;
    virtual void SetState(LONG kind, const std::string& record) = 0;
    virtual LONG IsState(LONG item, LONG station) = 0;
    virtual LONG CheckError(LONG* extended) = 0;
    virtual LONG CheckCondition(LONG kind, LONG* extended) = 0;
    virtual void FireStatusUpdateAll() = 0;
    virtual HANDLE GetActiveHandle() = 0;
    virtual void Release() = 0;
    virtual void SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes) = 0;
    virtual void SetEventSpecial(LONG kind) = 0;
    virtual void ResetEventSpecial(LONG kind) = 0;
    virtual void EnableBadDeviceSetting() = 0;
    virtual void DisableBadDeviceSetting() = 0;
    virtual void EnableInitialized() = 0;
    virtual void DisableInitialized() = 0;
    virtual LONG IsInitialized() = 0;
    virtual void EnableRecovering() = 0;
    virtual void DisableRecovering() = 0;
    virtual LONG IsRecovering() = 0;
    virtual void EnableWaitingRecoveryStart() = 0;
    virtual void DisableWaitingRecoveryStart() = 0;
    virtual LONG IsWaitingRecoveryStart() = 0;
};

class DEVICESHAREL_EXPORT CBaseDevicePreparationParts {
public:
    virtual ~CBaseDevicePreparationParts();
};

// Base of the services' preparation parts; the library calls these on its own thread.
class DEVICESHAREL_EXPORT CDevicePreparationParts : public CBaseDevicePreparationParts {
public:
    // The categories the services use.
    enum : LONG { CategoryPrinter = 0, CategoryMicr = 1, CategoryDisplay = 4 };

    explicit CDevicePreparationParts(LONG category = CategoryPrinter);
    ~CDevicePreparationParts() override;
    CDevicePreparationParts(const CDevicePreparationParts&);
    CDevicePreparationParts& operator=(const CDevicePreparationParts&);

    // Keeps value under id (0..31): 0, or OPOS_E_ILLEGAL.
    virtual LONG SetParameter(LONG id, void* value);
    // Brings the device up: 1 done, other values failed. The base answers 1.
    virtual LONG Initialize(LONG* extended);
    virtual LONG Release(LONG* extended);
    virtual LONG Recover(LONG* extended);
    virtual LONG IsThisDeviceCategory(LONG category);
    // The bytes a recovery sends ahead to end a graphic command the printer was cut off in.
    virtual LONG GetRecoveringDummyDataSize();
    void* GetParameter(LONG id) const;
    LONG Category() const { return m_category; }

protected:
    static constexpr LONG kParameters = 32;
    LONG m_category;
    void* m_parameters[kParameters] = {};
};

// The sharing instance of one printer. A recovery first sends GetRecoveringDummyDataSize() NUL
// bytes on the printer's connection (to end a command the printer was cut off in), then Recover.
class DEVICESHAREL_EXPORT CDevicePreparation {
public:
    // printerKey: the printer's connection key (empty: always there).
    CDevicePreparation(std::string sharingKey, std::string printerKey);
    virtual ~CDevicePreparation();
    CDevicePreparation(const CDevicePreparation&) = delete;
    CDevicePreparation& operator=(const CDevicePreparation&) = delete;

    // Starts category with its parts. state (may be null) is the service's printer state: the
    // category is brought up once its items 4, 7 and 8 are clear (and the printer's connection is
    // not lost), marked initialised after a successful Initialize and recovering around Recover.
    // doneEvent is signalled after the category's first Initialize (also after a failed one, and at
    // its Stop). OPOS_E_ILLEGAL without parts, for category -1, or when it runs already.
    virtual LONG StartWithParts(LONG category, HANDLE doneEvent, CDevicePreparationParts* parts,
                                CPtrBaseState* state);
    // Ends category (-1 every one), with Release when it was brought up. 0, or OPOS_E_ILLEGAL when
    // the category did not run.
    virtual LONG Stop(LONG category);
    // Pause and resume the preparation (-1 every category), as around firmware work.
    virtual LONG Suspend(LONG category);
    virtual LONG Resume(LONG category);
    virtual LONG IsRunning(LONG category);
    // The last Initialize or Recover answer of category (OPOS_E_ILLEGAL before one).
    virtual LONG GetLastResult(LONG category, LONG* extended);
    CPtrBaseState* GetState(LONG category) const;
    void SetPollInterval(DWORD ms);
    const std::string& SharingKey() const { return m_sharingKey; }

protected:
    // Whether the printer can be prepared now: its connection is not lost, and the state's items
    // 4, 7 and 8 are clear.
    virtual bool IsDeviceReady(CPtrBaseState* state);

private:
    struct Data;
    std::shared_ptr<Data> m_d;
    std::string m_sharingKey, m_printerKey;
};

// One counted preparation per physical printer: the device key (or the logical name of a
// printer) is resolved to the printer's port, so the services of one printer share one
// preparation. The stand-alone pair gives a service a preparation of its own. The create calls
// answer nullptr for an empty key.
class DEVICESHAREL_EXPORT CDevicePreparationFactory {
public:
    CDevicePreparationFactory();
    virtual ~CDevicePreparationFactory();

    CDevicePreparation* CreateInstance(const std::u16string& deviceKey);
    void ReleaseInstance(const std::u16string& deviceKey);
    CDevicePreparation* CreateInstanceForStandAlone(const std::u16string& deviceKey);
    void ReleaseInstanceForStandAlone(const std::u16string& deviceKey);
    // A preparation of its own for one family's adjustment work, kept apart as the stand-alone one.
    CDevicePreparation* CreateAdjustmentInstanceForY4k2(const std::u16string& deviceKey);
    void ReleaseAdjustmentInstanceForY4k2(const std::u16string& deviceKey);
};

}   // namespace devicesharel

using devicesharel::CBaseDevicePreparationParts;
using devicesharel::CPtrBaseState;
using devicesharel::CDevicePreparation;
using devicesharel::CDevicePreparationFactory;
using devicesharel::CDevicePreparationParts;
