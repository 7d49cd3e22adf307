// The C472 family control (QV-C47II, QV-C47III, QV-C53II, QV-C53III, QV-C53IIIL and their interface,
// multilingual and 42-column variants) and its single-byte leaves. The family builds its parts
// through its own part factory from the control's part set (C472PartMakers.h); everything else is
// the common control's.
//
// The claim-time steps in the family's terms: InitializeDevice; CheckDeviceSettings adjusts the
// printer's settings (CheckMemorySwitch reads the power-on notification, WriteMemorySwitch writes
// the setting record and waits for the restart, ReadPaperWidth reads the paper width, then the paper
// type); VerifyDevice checks maker and model. On success ext carries the changed flag, as in the
// common control.
#pragma once

#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/c472/C472PartMakers.h"

#include <string>

namespace posprinter {

class CPtrC472Ctl : public CPtrCommonCtl {
public:
    // The maker text that the printer reports as text item 10.
    static constexpr const char* kMakerText = "TALVO";
    // The longest wait for the printer's restart after a settings write ("Ptrs_E": the longer one).
    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupEMs = 30000;

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrC472Ctl() override;

    LONG ClearOutput(LONG* ext) override;
    LONG Release(LONG* ext) override;
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG CheckMemorySwitch(LONG* on, LONG* ext) override;
    LONG WriteMemorySwitch(LONG* ext) override;
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

    // The family's own operations.
    // Receipt colours, page and raster sizes for two-colour paper (1) or single-colour paper.
    virtual void ApplyPaperType(LONG paperType);
    // What ClearOutput clears, without the journal check; 0.
    virtual LONG ClearOutputQueues(LONG* ext);
    // The code page of a multilingual font name; nothing for single-byte models.
    virtual void SelectMultilingualCodePage(const std::string& fontName);

protected:
    // The part classes this control builds.
    virtual const C472PartClasses& PartClasses() const { return c472parts::kFamily; }
    // Maker, model and item 8 of the printer information (the identity steps of VerifyDevice);
    // last is the result of the last information read.
    LONG VerifyIdentity(LONG* last, LONG* ext);
    // DLE ENQ 2 (or the buffer clear), then a bounded wait for the error items to clear.
    LONG ClearPrinterBuffer(LONG* ext);
    DWORD RestartWaitMs() const;
};

// A leaf: its base with its own part set.
template <class Base, const C472PartClasses& Parts> class C472Leaf : public Base {
public:
    using Base::Base;

protected:
    const C472PartClasses& PartClasses() const override { return Parts; }
};

// The single-byte leaves.
class CPtrC472AnkCtl : public C472Leaf<CPtrC472Ctl, c472parts::kC472Ank> {
public:
    using C472Leaf::C472Leaf;
};

class CPtrC473AnkCtl : public C472Leaf<CPtrC472AnkCtl, c472parts::kC473Ank> {
public:
    using C472Leaf::C472Leaf;
};

// The QV-C53 single-byte models pulse the drawer on any configured port.
class CPtrC532AnkCtl : public C472Leaf<CPtrC472Ctl, c472parts::kC532Ank> {
public:
    using C472Leaf::C472Leaf;
    LONG IsAutoPowerPort() override;
};

class CPtrC533AnkCtl : public C472Leaf<CPtrC532AnkCtl, c472parts::kC533Ank> {
public:
    using C472Leaf::C472Leaf;
};

class CPtrC53IIILAnkCtl : public C472Leaf<CPtrC532AnkCtl, c472parts::kC53IIILAnk> {
public:
    using C472Leaf::C472Leaf;
};

// The drawer-pulse rule of the QV-C53 models: any port but a "QVPORT" one without its
// PhysicalPort.
bool C472PulseAllowed(const std::u16string& deviceKey);

}   // namespace posprinter
