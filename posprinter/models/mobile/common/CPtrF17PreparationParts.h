// The F17 printers' share of the device preparation: the steps the device core's preparation
// thread runs when it brings a shared F17 printer up again, mirroring the family control's claim.
//
// RecoverImages asks the battery first (DLE DC4 7 5, whose "7E" reply the state takes; no reply in
// 5000 ms is 106 with 10007), then the common image steps. SetupDevice reads and applies the paper
// width as the common parts do, without the Thai probe, and keeps the output on an error while
// the printer executes offline. VerifyDevice takes the autocutter from the type information.
// InitializeDevice sends the common set-up sequence, then the control's remembered paper layout
// and, with the peeler, the statistics attributes. The restart wait is the common one (it knows
// no "Ptrs_W").
//
// The label models' parts are the same steps over the label layout, which the label control
// keeps in the same record.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/mobile/PaperLayoutInfo.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

#include <mutex>

namespace posprinter {

class CPtrF17DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrF17DevicePreparationParts() = default;
    ~CPtrF17DevicePreparationParts() override;

    LONG RecoverImages(LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    using CPtrDevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;

    // The control's layout after each DirectIO 700 (on the control's thread); the record is shared,
    // so one being sent stays whole when it is replaced.
    virtual void SetPaperLayout(const PaperLayoutRef& layout);
    PaperLayoutRef PaperLayout() const;

protected:
    // The autocutter of the type information (item 3) to CapRecPapercut and the cut form.
    void ApplyAutoCutter();
    // The multilingual verification both Mlt classes run.
    LONG VerifyMultilingual(LONG* ext);

    mutable std::mutex m_layoutLock;
    PaperLayoutRef m_paperLayout;
};

// The multilingual models' verification as their control's, except that with the stations' font
// character set off (0x103FB at 0) "OptionDefaultCharacterSet" (1039), when set, is CharacterSet.
class CPtrF17MltDevicePreparationParts : public CPtrF17DevicePreparationParts {
public:
    CPtrF17MltDevicePreparationParts() = default;
    ~CPtrF17MltDevicePreparationParts() override;
    using CPtrF17DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

class CPtrF17Mode42CDevicePreparationParts : public CPtrF17DevicePreparationParts {
public:
    CPtrF17Mode42CDevicePreparationParts() = default;
    ~CPtrF17Mode42CDevicePreparationParts() override;
};

class CPtrF17Mode42CMltDevicePreparationParts : public CPtrF17Mode42CDevicePreparationParts {
public:
    CPtrF17Mode42CMltDevicePreparationParts() = default;
    ~CPtrF17Mode42CMltDevicePreparationParts() override;
    using CPtrF17Mode42CDevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* ext) override;
};

class CPtrF17LabelDevicePreparationParts : public CPtrF17DevicePreparationParts {
public:
    CPtrF17LabelDevicePreparationParts() = default;
    ~CPtrF17LabelDevicePreparationParts() override;
};

}   // namespace posprinter
