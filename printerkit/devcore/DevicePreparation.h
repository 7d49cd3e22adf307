// The service object's side of the device core's device preparation: the core's preparation thread
// brings the printer into its working state with these parts (Initialize), again after it came
// back from power off (Recover), and lets go at the end (Release). A service hands its core the
// parts through a relay of the core's parts type (ServiceBinding.h).
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"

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

}   // namespace printerkit
