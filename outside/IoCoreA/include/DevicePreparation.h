// Device preparation: a thread per device that brings the printer into its working state with the
// service object's preparation parts (Initialize), again after it came back from power off
// (Recover), and lets go at the end (Release).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreA/include/PtrCommonState.h"

#include <memory>

// Handed to the firmware library: the progress of a long operation.
class IOCORE_EXPORT CSetProgressBase {
public:
    virtual ~CSetProgressBase();
    virtual void SetProgress(LONG percent) = 0;
};

class IOCORE_EXPORT CBaseDevicePreparationParts {
public:
    virtual ~CBaseDevicePreparationParts();
    virtual LONG SetParameter(LONG id, void* value) = 0;
    virtual LONG Initialize(LONG* extended) = 0;
    virtual LONG Release(LONG* extended) = 0;
    virtual LONG Recover(LONG* extended) = 0;
    virtual LONG IsThisDeviceCategory(LONG category) = 0;
    virtual LONG GetRecoveringDummyDataSize() = 0;
};

// Base of the service object's parts: keeps the category and the parameters handed to it.
class IOCORE_EXPORT CDevicePreparationParts : public CBaseDevicePreparationParts {
public:
    explicit CDevicePreparationParts(LONG category = 0);
    ~CDevicePreparationParts() override;
    CDevicePreparationParts(const CDevicePreparationParts&);
    CDevicePreparationParts& operator=(const CDevicePreparationParts&);

    LONG SetParameter(LONG id, void* value) override;
    LONG Initialize(LONG* extended) override;
    LONG Release(LONG* extended) override;
    LONG Recover(LONG* extended) override;
    LONG IsThisDeviceCategory(LONG category) override;
    LONG GetRecoveringDummyDataSize() override;
    void* GetParameter(LONG id) const;

protected:
    static constexpr LONG kParameters = 32;
    LONG m_category;
    void* m_parameters[kParameters] = {};
};

class IOCORE_EXPORT CBaseDevicePreparation {
public:
    virtual ~CBaseDevicePreparation();
    virtual LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                CPtrCommonState* state) = 0;
    virtual LONG Stop(LONG category) = 0;
    virtual LONG Suspend(LONG category) = 0;
    virtual LONG Resume(LONG category) = 0;
    virtual LONG IsRunning() = 0;
    virtual LONG GetLastResult(LONG* extended) = 0;
    virtual void SetPollInterval(DWORD ms) = 0;
    virtual LONG Initializations() = 0;
};

// The preparation thread: waits (on the platform clock) for the printer to be there (state item 4,
// 7 and 8 clear), calls Initialize and signals the done event; afterwards it watches for a return
// from power off (item 5) and calls Recover; Stop calls Release and ends the thread. Hooks for
// later families: the protected virtuals below.
class IOCORE_EXPORT CDevicePreparation : public CBaseDevicePreparation {
public:
    explicit CDevicePreparation(const std::u16string& deviceName);
    ~CDevicePreparation() override;
    CDevicePreparation(const CDevicePreparation&) = delete;
    CDevicePreparation& operator=(const CDevicePreparation&) = delete;

    // category -1 and 0 match every part; the event is signalled after the first Initialize (also
    // after a failed one, or when stopped before).
    LONG StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                        CPtrCommonState* state) override;
    LONG Stop(LONG category) override;
    LONG Suspend(LONG category) override;
    LONG Resume(LONG category) override;
    LONG IsRunning() override;
    LONG GetLastResult(LONG* extended) override;
    void SetPollInterval(DWORD ms) override;
    LONG Initializations() override;
    const std::u16string& DeviceName() const { return m_name; }

protected:
    // Whether the printer can be prepared now.
    virtual bool IsDeviceReady(CPtrCommonState* state);
    // Whether the printer came back from power off and needs Recover.
    virtual bool NeedsRecovery(CPtrCommonState* state);

private:
    struct Data;
    std::unique_ptr<Data> m_d;
    std::u16string m_name;
};

// One preparation object per device name, shared by every service object of the device.
class IOCORE_EXPORT CDevicePreparationFactory {
public:
    CDevicePreparationFactory();
    virtual ~CDevicePreparationFactory();
    CDevicePreparationFactory(const CDevicePreparationFactory&);
    CDevicePreparationFactory& operator=(const CDevicePreparationFactory&);

    CDevicePreparation* CreateInstance(const std::u16string& deviceName);
    // The object goes when its last user released it.
    void ReleaseInstance(const std::u16string& deviceName);
};
