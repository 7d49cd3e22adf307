// The control that the compact families (C472, C47, KX362) share: their controls run these
// operations one for one, with the family's part classes and rules (CompactParts.h). A leaf
// differs from its family only by its part set; the family's part factory builds from it.
//
// The claim-time steps in the families' terms: InitializeDevice; CheckDeviceSettings adjusts the
// printer's settings (CheckMemorySwitch reads the power-on notification, WriteMemorySwitch writes
// the setting record and waits for the restart, ReadPaperWidth reads the paper width, then the paper
// type); VerifyDevice checks maker and model. On success ext carries the changed flag, as in the
// common control.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/shared/CompactParts.h"

#include <string>

namespace posprinter {

class CPtrCompactCtl : public CPtrCommonCtl {
public:
    // The maker text that the printer reports as text item 10.
    static constexpr const char* kMakerText = "TALVO";
    // The longest wait for the printer's restart after a settings write ("Ptrs_E": the longer one).
    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupEMs = 30000;

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrCompactCtl() override;

    LONG ClearOutput(LONG* ext) override;
    LONG Release(LONG* ext) override;
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG CheckMemorySwitch(LONG* on, LONG* ext) override;
    // GS I p for the paper width when a station may read it (else the 80 mm record), the
    // setting-record write, the restart wait.
    LONG WriteMemorySwitch(LONG* ext) override;
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

    // The family's own operations.
    // Receipt colours, page and raster sizes for two-colour paper (1) or single-colour paper.
    virtual void ApplyPaperType(LONG paperType);
    // What ClearOutput clears, without the journal check; 0.
    virtual LONG ClearOutputQueues(LONG* ext);

protected:
    // The family's classes and rules, and the part classes this control builds.
    virtual const CompactFamily& Family() const = 0;
    virtual const CompactPartClasses& PartClasses() const = 0;
    // Maker, model and item 8 of the printer information (the identity steps of VerifyDevice);
    // last is the result of the last information read.
    LONG VerifyIdentity(LONG* last, LONG* ext);
    DWORD RestartWaitMs() const;
    // Which GS I p replies report the narrow paper: byte 1 '1' in the three-byte reply (any other
    // length refused), byte 1 '1' whatever the reply's length (Byte1AnyLength), or (OnlyOne) a
    // reply whose text after byte 0 is that one character alone; a longer reply is then wide.
    enum class NarrowReply { Byte1, Byte1AnyLength, OnlyOne };
    // The setting-record write with the printer's paper width when askWidth (else 80 mm), sent
    // with record, then the restart wait; ext 1 once the printer is back.
    LONG WriteSettingRecord(bool askWidth, const PTR_DATA_INFO& record, LONG* ext,
                            NarrowReply narrow = NarrowReply::Byte1);
    // Whether the journal, the receipt or the slip reads its paper width at claim.
    bool AnyStationReadsPaperWidth();
};

// A leaf: its base with its own part set.
template <class Base, const CompactPartClasses& Parts> class CompactLeaf : public Base {
public:
    using Base::Base;

protected:
    const CompactPartClasses& PartClasses() const override { return Parts; }
};

// The drawer-pulse rule of the QV-C53 models of the C472 family, the C465 family and the compact
// multilingual leaves: the kit's port test on the device's "Port" value.
bool CompactPulseAllowed(const std::u16string& deviceKey);

}   // namespace posprinter
