// The printer's share of the device preparation: the device core's preparation thread calls
// Initialize when it brings the printer up after an enabling, Recover after the printer came back,
// and Release when the printer category leaves. The steps are the set-up steps the claim-time
// set-up runs too (DeviceSetup), on the enable road.
//
// The control wires the parts (SetParts, SetMessagePump, SetDeviceName) on its own thread before
// it starts the preparation; everything else runs on the preparation thread. None of the parts is
// owned.
#pragma once

#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/DeviceSetup.h"

namespace printerkit {

class CPtrDevicePreparationParts : public CDevicePreparationParts {
public:
    CPtrDevicePreparationParts();
    ~CPtrDevicePreparationParts() override;
    CPtrDevicePreparationParts(const CPtrDevicePreparationParts&) = delete;
    CPtrDevicePreparationParts& operator=(const CPtrDevicePreparationParts&) = delete;

    // Results are OPOS results with the extended code (the device core keeps them as the
    // preparation's last result).
    LONG Initialize(LONG* ext) override;
    LONG Release(LONG* ext) override;
    LONG Recover(LONG* ext) override;
    LONG GetRecoveringDummyDataSize() override;

    virtual void SetParts(CPtrBaseState* state, CPtrStatistics* statistics, CPtrBaseProperty* property,
                          CPtrOptions* options, CPtrCommonRcmd* rcmd, CPtrBaseInfo* info,
                          StoredImages* images, CPtrIO* io, CPtrAsync* async, CPtrRegisteredBmpList* bitmaps);
    virtual void SetMessagePump(LONG low, LONG high, LONG dropInput, DWORD ownerThread);
    virtual void SetDeviceName(const std::u16string& deviceKey);
    virtual LONG RecoverImages(LONG* ext);
    virtual LONG SyncNvImages(LONG* ext);
    virtual LONG GetNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext);
    virtual LONG RewriteNvImages(LONG* ext);
    virtual LONG DeleteNvImages(LONG stationIndex, LONG key, LONG* ext);
    virtual LONG SetupDevice(LONG* ext);
    virtual LONG ReadUserSetting(LONG* value, LONG* ext);
    virtual LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext);
    virtual LONG VerifyDevice(LONG* ext);
    virtual LONG ResendDownloadImages(LONG stationIndex, LONG* ext);
    virtual LONG InitializeDevice(LONG* ext);
    virtual LONG WaitDeviceReady(DWORD timeoutMs, LONG* ready, LONG* ext);
    virtual LONG ReadPrinterInfo(LONG* value, LONG* ext);
    virtual LONG CheckCustomValue(LONG* flag, LONG* ext);
    virtual LONG SetPaperType(LONG current, LONG* changed, LONG* ext);
    virtual LONG ProbeThaiMode(LONG* ext);
    virtual void CopyThaiFlag();
    virtual bool IsThaiOptionSet();

    // The longest Initialize waits for the printer's first status.
    static constexpr DWORD kActiveWaitMs = 5000;

protected:
    DeviceSetup Setup() const;
    // The parts Setup() views, for family steps that keep a view of their own.
    DeviceSetupParts SetupParts() const;

    std::u16string m_deviceKey;
    CPtrBaseState* m_state = nullptr;
    CPtrStatistics* m_statistics = nullptr;
    CPtrBaseProperty* m_property = nullptr;
    CPtrOptions* m_options = nullptr;
    CPtrCommonRcmd* m_rcmd = nullptr;
    CPtrBaseInfo* m_info = nullptr;
    StoredImages* m_images = nullptr;
    CPtrIO* m_io = nullptr;
    CPtrAsync* m_async = nullptr;
    CPtrRegisteredBmpList* m_bitmaps = nullptr;
    LONG m_pumpLow = 0, m_pumpHigh = 0, m_dropInput = 0;
    DWORD m_ownerThread = 0;
    LONG m_paperTypeFixed = 0;
};

}   // namespace printerkit
