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
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/mobile/PaperLayoutInfo.h"

#include <string>

namespace posprinter {

// What sets one class of the family apart.
struct F17Parts {
    enum class Store { Family, Ank, Mlt, Label };
    Store store;
    bool mode42c;
};

namespace f17parts {
extern const F17Parts kF17, kAnk, kMlt, kMode42C, kMode42CAnk, kMode42CMlt, kLabelAnk;
}   // namespace f17parts

namespace f17id {
constexpr LONG OptionBatteryMode = 1057, OptionAutoCutter = 28;
constexpr LONG LongOutputBit = 0x10000000;
constexpr LONG MarkFeedBit = 0x20000000;
}   // namespace f17id

// The multilingual models' font name to its code page (trailing blanks do not count): "THAI 1 PASS"
// keeps the code page and turns the single-byte mode on; the others set it off, the Chinese names
// the GB18030 flag, and put the code page in place (932 for an unknown name).
void ApplyF17MultilingualFont(CPtrBaseProperty& property, const std::string& fontName);

class CPtrF17Ctl : public CPtrCommonCtl {
public:
    // The longest wait for the printer's restart after the switch write ("Ptrs_W": the longer one).
    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupWMs = 30000;

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrF17Ctl() override;

    // The parts of the class's set, option 1057 as 0x203EF (absent: 0), then the common parts.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // The power-on switch read and, when it is off, the switch write, then the paper width read and
    // written when it differs; ext 1 when the printer restarted.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    // ESC = 1 and the memory-switch-8 write with the port its own, then the restart wait.
    LONG WriteMemorySwitch(LONG* ext) override;
    // The family's restart wait: down for at most half the time (5000 at most), then back.
    LONG WaitForPrinterReady(DWORD timeoutMs, LONG* ext) override;
    // The common verification (the Mlt leaves VerifyMultilingual), then the autocutter of the type
    // information.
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
    // DirectIO 1900 of the one station: the common answer with the receipt's offline item alone
    // (0 or 1 online, 4 and 5 as there).
    LONG GetOfflineStatus(LONG* data, BSTR* text, LONG* ext) override;
    // The feed of type 1, 2, 4 or 8 (take-up, cutter, current and next top of form): collected in
    // an open receipt transaction (a take-up feed with peeler and peel mode on makes the
    // transaction peel-pending, and a further feed in it is refused with 10010), queued in
    // AsyncMode, else sent after the mark-status check (types 4 and 8, or any in peel mode).
    LONG MarkFeed(LONG type, LONG* ext) override;
    // The common set-up, then the remembered layout again; the peeler's statistics attributes.
    LONG SetupDevice(LONG* ext) override;

    // DirectIO 700: seven numbers (kind, five layout values, paper width) in the MapMode; the
    // layout sent and remembered (106 with 300003 for a list or layout refused, 10010 in page mode).
    virtual LONG SetPaperLayout(BSTR* text, LONG* ext);
    // DirectIO 701: the printer's layout in the MapMode as "%d,%d,%d,%d,%d,%d,%d" (106 with 10007
    // unanswered or for a reply that is not a layout reply, the text untouched).
    virtual LONG GetPaperLayout(BSTR* text, LONG* ext);
    // 0 when the layout is acceptable for the models, 106 otherwise.
    virtual LONG ValidatePaperLayout(const PaperLayoutInfo* layout);
    // The printing width in dots for the layout: 576, or 546 on the 42-column models.
    virtual LONG GetPrintWidthForPaper(LONG layoutType, LONG paperWidth);
    // The layout last set (none before the first DirectIO 700).
    const PaperLayoutRef& PaperLayout() const { return m_paperLayout; }
    bool PeelPending() const { return m_peelPending; }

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
    // The Mlt leaves' verification: item 8, maker and model (106 with 10003), no firmware
    // comparison; the font name's code page; the stations' or the default character set; the
    // autocutter. The result of the last information read.
    LONG VerifyMultilingual(LONG* model, LONG* ext);

    // A layout length of DirectIO 700 in the MapMode to 0.1 mm (rounded up here).
    virtual LONG LayoutToTenths(LONG value, LONG mapMode, LONG dpi) const;
    // The MapMode-4 shortcut of the layout reply (the receipt models take it).
    virtual bool LayoutReplyMetricShortcut() const { return true; }
    // The command ids of the mark-status and layout requests.
    virtual LONG MarkStatusRequestId() const { return 10012; }
    virtual LONG LayoutRequestId() const { return 10011; }
    // The claimed-and-enabled check before DirectIO 700 and 701 (the label models make none).
    virtual LONG CheckLayoutState();
    // Where a new layout goes besides the control (the device preparation's parts).
    virtual void OnPaperLayoutSet(const PaperLayoutRef& layout);
    // The receipt's mark status against a feed type; 0 when the feed may go.
    LONG CheckMarkStatus(LONG type, LONG* ext);

    // The layout last set; the preparation's parts hold the same record.
    PaperLayoutRef m_paperLayout;
    // A take-up feed in the open receipt transaction on a peeler in peel mode.
    bool m_peelPending = false;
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
