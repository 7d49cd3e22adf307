// The control of the compact receipt families (Pocket1 with its 42-column mode, Pocket2, Pocket3,
// Pocket98 and the multi-font compact family) and of the standard families (C466, C467MultiFont),
// over the common printer control. These printers have no memory switches to read at enabling:
// the paper width comes from the printer's information value 112, value 113 tells whether the
// paper-width setting is made, and when it is not the setting is written with the port held and
// the printer's restart awaited. The compact families ask value 112 first and wait 82000 ms for the
// restart; the standard ones ask value 113 first, wait 10000 ms (30000 in the group "Ptrs_E") and
// read the paper width last, only while the receipt's 0x4002A has bit 0. The families differ by
// their CompactControlForm: those setting steps, how value 112 reads, GS P (180 or 203 motion
// units, by the paper index or after every initialisation), the printer's UTF-8 encoding in the
// initialisation, the options applied at open, the cutter option, the strike-through escapes and
// the sensor status of DirectIO 2100.
//
// The operation names of the common control: ReadMemorySwitch8 reads the paper width (value
// 112), ReadMemorySwitch1 asks whether the setting is made (value 113), EnableMemorySwitch1
// writes it, WaitPrinterRestart waits for the printer (models/mobile/common/OperationNames.h).
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"

#include <new>

namespace posprinter2 {

namespace compact {

// How the paper width reads from value 112 ("_", a digit, NUL): Wide the narrow font set (1) plus
// 2 for a '1' (index 0..3); Narrow 1 for a '1' (index 0..1); NotRead the family never asks it
// and leaves 0x40004 as the options set it.
enum class PaperWidthRead { Wide, Narrow, NotRead };
// When GS P goes out: never, after the initialisation while "OptionPaperIndex" is 1 or 3, or after
// every successful initialisation.
enum class MotionUnitsSent { Never, ByPaperIndex, AfterInitialize };
// The setting steps of the claim. Compact: value 112 for the paper width first, then value 113 and
// the setting write with the 82000 ms restart; replies of more than two bytes. Standard: value 113
// first, the setting write (58 mm for a '1' of value 112, else 80) with the restart of 10000 ms
// (30000 in the group "Ptrs_E"), then the paper width (1 for a '1', nothing handed on) only while
// 0x4002A has bit 0, stored as the common control stores it; every reply exactly three bytes.
enum class SettingSteps { Compact, Standard };
// The options at open. Compact: the family table (model, near end, head-to-cutter distance, paper
// index, paper tab, the cutter by the form). Common: the common control's defaults. ExFontBranch:
// the default character set when the receipt has extended fonts, else its line characters and
// line spacing.
enum class DefaultOptions { Compact, Common, ExFontBranch };

}   // namespace compact

struct CompactControlForm {
    compact::PaperWidthRead paperWidth = compact::PaperWidthRead::Wide;
    compact::MotionUnitsSent motionUnitsSent = compact::MotionUnitsSent::Never;
    BYTE motionUnits = 203;       // GS P x x: 180 or 203 units per inch
    bool cutterOption = false;    // "OptionCutterCmdType" into the cutter command type 0x40026
    bool strikeThrough = false;   // the strike-through escapes leave the print data
    bool sensorStatus = false;    // DirectIO 2100, the paper sensors of the automatic status
    compact::SettingSteps settingSteps = compact::SettingSteps::Compact;
    compact::DefaultOptions defaultOptions = compact::DefaultOptions::Compact;
    bool utf8Encoding = false;         // command 121 (1) in the initialisation, right after ESC @
    bool defaultCharacterSet = false;  // "OptionDefaultCharacterSet" into the receipt's 1039 at open
};

class CPtrCompactFamilyCtl : public CPtrCommonCtl {
public:
    CPtrCompactFamilyCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                         const CompactControlForm& form);

    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // The setting steps in the form's order; the restart's mark in ext so the claim initialises
    // the printer again.
    LONG ReadPrinterSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG ReadMemorySwitch1(LONG* on, LONG* ext) override;
    LONG EnableMemorySwitch1(LONG* ext) override;
    LONG ReadMemorySwitch8(LONG* index, LONG* ext) override;
    LONG ApplyDefaultOptions() override;
    // 0x40004 whatever "OptionPaperInvariable" says, then "OptionDefaultRecLineChars".
    void ApplyPaperWidthIndex(LONG index) override;

    // The family's own operations.
    virtual LONG SendMotionUnits(LONG* ext);
    // DirectIO 2100: -1 paper out (bit 3 of the fourth automatic-status byte), 1 near end (bit 2),
    // else 0; both bits count as set until the first automatic status.
    virtual LONG GetSensorStatus(LONG* data, LONG* ext);
    // What a multilingual leaf checks after the printer's font: nothing on these families.
    virtual void VerifyFamilyDevice() {}

    const CompactControlForm& Form() const { return m_form; }
    bool MotionUnitsPending() const { return m_motionUnitsPending; }

    // The printer restarts after the paper-width setting; this long is it awaited (the standard
    // families' by the group).
    static constexpr DWORD kSettingRestartWaitMs = 82000;
    static constexpr DWORD kStandardRestartWaitMs = 10000, kStandardRestartWaitGroupEMs = 30000;

protected:
    void FilterPrintData(printerkit::CStringEx& data) override;
    printerkit::CStringEx InitialisationAddition() override;

private:
    bool Standard() const { return m_form.settingSteps == compact::SettingSteps::Standard; }
    // Value 112 or 113 asked with its reply awaited (the reply kind disarmed on every failure);
    // a reply of two bytes or fewer (the standard steps: other than three) is 106/10007.
    LONG RequestPrinterInfo(LONG commandId, printerkit::CStringEx& reply, LONG* ext);
    // The restart's wait after the setting write.
    DWORD SettingRestartWait() const;
    // The options at open by the form: the compact table, the standard families' extended-font
    // branch (the default character set, or the line characters and spacing), the cutter type.
    void ApplyCompactOptions();
    void ApplyExFontBranch();
    void ApplyCutterOption();
    // An option's value, start when the options part cannot give it.
    LONG OptionOr(LONG id, LONG start) const;

    CompactControlForm m_form;
    bool m_motionUnitsPending = false;
};

// A family control class over Base whose parts Factory makes.
template <class Base, class Factory> class CompactFactoryCtl : public Base {
public:
    using Base::Base;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new (std::nothrow) Factory; }
};

}   // namespace posprinter2
