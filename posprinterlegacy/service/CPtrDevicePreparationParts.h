// The printer's parts of the shared-device preparation: DeviceShareL calls Initialize on its own
// thread when it brings the shared printer up after the control handed it these parts (the first
// enable without the claim's set-up), Recover after the printer came back, Release when the
// printer category leaves, GetRecoveringDummyDataSize before a recovery. The set-up steps are the
// claim's (CPtrSetupSteps), so both roads send the same bytes.
//
// The device-sharing library runs them on the kit's parts face (devcore/ShareL.cpp hands it a
// relay of its own class).
//
// The control wires the parts (SetParts, SetWaitParameters, SetDeviceKey) on its own thread before
// it starts the preparation; none of them is owned.
#pragma once

#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrPreparedImages.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/parts/CPtrAsync.h"

#include <functional>
#include <string>

namespace posprinterlegacy {

class CPtrDevicePreparationParts : public printerkit::CDevicePreparationParts {
public:
    // The printer category of the device sharing.
    static constexpr LONG kCategoryPrinter = 0;

    CPtrDevicePreparationParts();
    ~CPtrDevicePreparationParts() override;
    CPtrDevicePreparationParts(const CPtrDevicePreparationParts&) = delete;
    CPtrDevicePreparationParts& operator=(const CPtrDevicePreparationParts&) = delete;

    // 1 prepared, 0 not (the library keeps the printer unprepared).
    LONG Initialize(LONG* ext) override;
    LONG Release(LONG* ext) override;
    LONG Recover(LONG* ext) override;
    LONG GetRecoveringDummyDataSize() override;

    virtual void SetParts(printerkit::CPtrBaseState* state, printerkit::CPtrStatistics* statistics,
                          printerkit::CPtrBaseProperty* property, printerkit::CPtrOptions* options,
                          printerkit::CPtrCommonRcmd* rcmd, CPtrCommonInfo* info, CPtrPreparedImages* images,
                          printerkit::CPtrIO* io, printerkit::CPtrAsync* async);
    virtual void SetWaitParameters(LONG low, LONG high, LONG dropInput, DWORD ownerThread);
    // "POSPrinter\<logical name>", below "\ServiceOPOS".
    virtual void SetDeviceKey(const std::u16string& name);

    // The NV images in order and the download bitmaps loaded; then 50 ms.
    virtual LONG PrepareImages(LONG* ext);
    virtual LONG SyncNvImages(LONG* ext);
    virtual LONG ReadNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext);
    virtual LONG RewriteNvImages(LONG* ext);
    // key -1 (all) or 0 to 8836, else 106 with 300002.
    virtual LONG DeleteNvImages(LONG stationIndex, LONG key, LONG* ext);
    // The paper width query, then the configured index; *ext 1 when the printer's was changed.
    virtual LONG UpdatePaperWidth(LONG* ext);
    virtual LONG QueryPaperWidth(LONG* answer, LONG* ext);
    virtual LONG ApplyPaperIndex(LONG current, LONG* ext);
    // The printer check of the preparation, the claim's identification check: with maker value
    // 0x10000 0 any printer passes unasked; otherwise the identification is read (its failure
    // returned), number 8 must be 0 and number 1 the maker value 0x10001, else 106 with 10003.
    // The claim showed the firmware warnings already: none here, on the library's thread.
    virtual LONG VerifyDevice(LONG* model, LONG* ext);
    virtual LONG DownloadRegisteredBitmaps(LONG stationIndex, LONG* ext);
    virtual LONG SetupDevice(LONG* ext);

    // The longest Initialize waits for the printer's first status.
    static constexpr DWORD kActiveWaitMs = 5000;

protected:
    printerkit::DeviceSetupParts SetupParts() const;

    printerkit::CPtrBaseState* m_state = nullptr;
    printerkit::CPtrStatistics* m_statistics = nullptr;
    printerkit::CPtrBaseProperty* m_property = nullptr;
    printerkit::CPtrOptions* m_options = nullptr;
    printerkit::CPtrCommonRcmd* m_rcmd = nullptr;
    CPtrCommonInfo* m_info = nullptr;
    CPtrPreparedImages* m_images = nullptr;
    printerkit::CPtrIO* m_io = nullptr;
    printerkit::CPtrAsync* m_async = nullptr;
    LONG m_pumpLow = 0, m_pumpHigh = 0, m_dropInput = 0;
    DWORD m_ownerThread = 0;
    std::u16string m_deviceKey;
};

}   // namespace posprinterlegacy
