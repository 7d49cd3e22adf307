// The control classes of the F17 mobile family: CPtrF17Ctl and its leaves (single-byte,
// multilingual, 42-column). The device names and the classes they get are in the family list of
// posprinter/CPtrFamilyApps.cpp.
//
// One class serves the whole family: a leaf differs only by its part set (F17Parts), which the
// family's part factory builds from. The claim road: InitializeDevice (64 NULs, ESC = 1, DLE ENQ 2,
// ESC @ while the printer is ready, automatic status, then the battery request DLE DC4 7 5, whose
// "7E" reply the state takes), CheckDeviceSettings (the power-on switch read and, when off, the
// memory-switch-8 write with the restart wait), VerifyDevice (the autocutter from the type
// information), SetupDevice. The restart wait knows one longer group, "Ptrs_W".
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"

#include <string>

namespace posprinter {

// What sets one class of the family apart.
struct F17Parts {
    enum class Store { Family, Ank, Mlt };
    Store store;
    bool mode42c;
};

namespace f17parts {
extern const F17Parts kF17, kAnk, kMlt, kMode42C, kMode42CAnk, kMode42CMlt;
}   // namespace f17parts

namespace f17id {
constexpr LONG OptionBatteryMode = 1057, OptionAutoCutter = 28;
constexpr LONG StatusRequests = 0x10002, MemorySwitch = 0x10007;
constexpr LONG ClearOnError = 0x10004;
constexpr LONG LongOutputBit = 0x10000000;
}   // namespace f17id

class CPtrF17Ctl : public CPtrCommonCtl {
public:
    // The longest wait for the printer's restart after the switch write ("Ptrs_W": the longer one).
    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupWMs = 30000;

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrF17Ctl() override;

    // The parts of the class's set, option 1057 as 0x203EF (absent: 0), then the common parts.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // The power-on switch read and, when it is off, the switch write; ext 1 when the printer restarted.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    // ESC = 1 and the memory-switch-8 write with the port its own, then the restart wait.
    LONG WriteMemorySwitch(LONG* ext) override;
    // The family's restart wait: down for at most half the time (5000 at most), then back.
    LONG WaitForPrinterReady(DWORD timeoutMs, LONG* ext) override;
    // The common verification (the Mlt leaves their own), then the autocutter of the type information.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // CapRecPapercut by "OptionAutoCutterInstallation" after the common defaults.
    void InitDefaultOptions() override;
    // "Ptrs_B" keeps the output on an error; no other group rule.
    void ApplyGroupSharing() override;
    // The Mlt leaves' font name (the printer's or OptionMultilingualFont) to the code page.
    void SelectMultilingualCodePage(const std::string& fontName) override;
    void OnOpenHook() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // 1000 the buzzer and 1100 the battery, before the common dispatcher's busy check; the others
    // the common ones.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;

    // ESC ( A with a pattern of 48 to 58 (114 with 300002 for any other).
    virtual LONG SoundBuzzerPattern(LONG pattern, LONG* ext);
    // DLE DC4 7 5: the charger and level bits of the "7E" reply (106 with 10007 unanswered, 106
    // with 0 for a reply of another length).
    virtual LONG GetBatteryStatus(LONG* bits, LONG* ext);

    // The restart timeout of the device's group.
    DWORD RestartWaitMs() const;

protected:
    virtual const F17Parts& Parts() const { return f17parts::kF17; }
    bool Multilingual() const { return Parts().store == F17Parts::Store::Mlt; }
    LONG Option(LONG id) const;
    // The autocutter of the type information (item 3) to CapRecPapercut and the cut form.
    void ApplyAutoCutter();
    LONG VerifyMultilingual(LONG* model, LONG* ext);
};

template <class Base, const F17Parts& P> class F17Leaf : public Base {
public:
    using Base::Base;

protected:
    const F17Parts& Parts() const override { return P; }
};

class CPtrF17AnkCtl : public F17Leaf<CPtrF17Ctl, f17parts::kAnk> {
public:
    using F17Leaf::F17Leaf;
};

class CPtrF17MltCtl : public F17Leaf<CPtrF17Ctl, f17parts::kMlt> {
public:
    using F17Leaf::F17Leaf;
};

// The 42-column base: GS P 203 203 after each initialisation.
class CPtrF17Mode42CCtl : public F17Leaf<CPtrF17Ctl, f17parts::kMode42C> {
public:
    using F17Leaf::F17Leaf;
    ~CPtrF17Mode42CCtl() override;

    LONG InitializeDevice(LONG* ext) override;
    virtual LONG SendMotionUnits(LONG* ext);
};

class CPtrF17Mode42CAnkCtl : public F17Leaf<CPtrF17Mode42CCtl, f17parts::kMode42CAnk> {
public:
    using F17Leaf::F17Leaf;
};

class CPtrF17Mode42CMltCtl : public F17Leaf<CPtrF17Mode42CCtl, f17parts::kMode42CMlt> {
public:
    using F17Leaf::F17Leaf;
};

}   // namespace posprinter
