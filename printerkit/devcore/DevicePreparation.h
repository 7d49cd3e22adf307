// The device core's device preparation as the control drives it, and the service object's side of
// it: the core's preparation thread brings the printer into its working state with the parts
// (Initialize), again after it came back from power off (Recover), and lets go at the end
// (Release). A service binds its core's preparation to these faces (ServiceBinding.h).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseState.h"

namespace printerkit {

class PRINTERKIT_EXPORT CBaseDevicePreparationParts {
public:
    virtual ~CBaseDevicePreparationParts();
    virtual LONG SetParameter(LONG id, void* value) = 0;
    virtual LONG Initialize(LONG* extended) = 0;
    virtual LONG Release(LONG* extended) = 0;
    virtual LONG Recover(LONG* extended) = 0;
    virtual LONG IsThisDeviceCategory(LONG category) = 0;
    virtual LONG GetRecoveringDummyDataSize() = 0;
};

// Keeps the category and the parameters handed to it; the steps do nothing and succeed.
class PRINTERKIT_EXPORT CDevicePreparationParts : public CBaseDevicePreparationParts {
public:
    explicit CDevicePreparationParts(LONG category = 0) : m_category(category) {}

    // 0, or OPOS_E_ILLEGAL for an id outside 0..kParameters-1.
    LONG SetParameter(LONG id, void* value) override;
    LONG Initialize(LONG* extended) override;
    LONG Release(LONG* extended) override;
    LONG Recover(LONG* extended) override;
    // 1 for -1 (every category) and for the parts' own category.
    LONG IsThisDeviceCategory(LONG category) override;
    LONG GetRecoveringDummyDataSize() override;
    void* GetParameter(LONG id) const;

protected:
    static constexpr LONG kParameters = 32;
    LONG m_category;
    void* m_parameters[kParameters] = {};
};

// The preparation of one device, shared by every service object of it: a thread that waits for the
// printer to be there, runs the parts' Initialize and signals doneEvent, then watches for a return
// from power off (Recover); Stop runs Release and ends the thread.
class PRINTERKIT_EXPORT CBaseDevicePreparation {
public:
    virtual ~CBaseDevicePreparation();
    // category -1 and 0 match every part; the event is signalled after the first Initialize (also
    // after a failed one, or when stopped before).
    virtual LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                CPtrBaseState* state) = 0;
    virtual LONG Stop(LONG category) = 0;
    virtual LONG Suspend(LONG category) = 0;
    virtual LONG Resume(LONG category) = 0;
    virtual LONG IsRunning() = 0;
    virtual LONG GetLastResult(LONG* extended) = 0;
    virtual void SetPollInterval(DWORD ms) = 0;
    virtual LONG Initializations() = 0;
};

}   // namespace printerkit
