// The control of the compact receipt families (Pocket1 with its 42-column mode, Pocket2, Pocket3
// and Pocket98), over the common printer control. These printers have no memory switches to
// read at enabling: the paper width comes from the printer's information value 112 (asked first),
// value 113 tells whether the paper-width setting is made, and when it is not the setting is
// written with the port held and the printer's restart awaited. The families differ by their
// CompactControlForm: how value 112 reads, GS P (180 or 203 motion units, by the paper index or
// after every initialisation), the cutter option, the strike-through escapes and the sensor
// status of DirectIO 2100.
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

}   // namespace compact

struct CompactControlForm {
    compact::PaperWidthRead paperWidth = compact::PaperWidthRead::Wide;
    compact::MotionUnitsSent motionUnitsSent = compact::MotionUnitsSent::Never;
    BYTE motionUnits = 203;       // GS P x x: 180 or 203 units per inch
    bool cutterOption = false;    // "OptionCutterCmdType" into the cutter command type 0x40026
    bool strikeThrough = false;   // the strike-through escapes leave the print data
    bool sensorStatus = false;    // DirectIO 2100, the paper sensors of the automatic status
};

class CPtrCompactFamilyCtl : public CPtrCommonCtl {
public:
    CPtrCompactFamilyCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                         const CompactControlForm& form);

    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // The paper width first, then value 113 and the setting write; the restart's mark in ext so
    // the claim initialises the printer again.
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

    // The printer restarts after the paper-width setting; this long is it awaited.
    static constexpr DWORD kSettingRestartWaitMs = 82000;

protected:
    void FilterPrintData(printerkit::CStringEx& data) override;

private:
    // Value 112 or 113 asked with its reply awaited (the reply kind disarmed on every failure);
    // a reply of two bytes or fewer is 106/10007.
    LONG RequestPrinterInfo(LONG commandId, printerkit::CStringEx& reply, LONG* ext);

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
