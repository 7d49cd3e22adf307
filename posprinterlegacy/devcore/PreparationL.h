// The families' parts of the shared-device preparation, made where the device-sharing library's
// classes are seen (preparation/): a family's control asks for its parts here and holds them as
// the common control's CPtrDevicePreparationParts, which it only passes on.
#pragma once

namespace posprinterlegacy {
class CPtrDevicePreparationParts;
struct CutterValues;
}   // namespace posprinterlegacy

namespace posprinterlegacy::devcore {

// The inkjet slip family: the QV-G9k, the QV-G9666 and the QV-G9888.
CPtrDevicePreparationParts* MakeG9kPreparationParts();
CPtrDevicePreparationParts* MakeG9666PreparationParts();
CPtrDevicePreparationParts* MakeG9888PreparationParts();
// The hybrid slip family: the QV-Y4k2 models, the QV-Y4333 and the QV-N367.
CPtrDevicePreparationParts* MakeY4k2PreparationParts();
CPtrDevicePreparationParts* MakeY4333PreparationParts();
CPtrDevicePreparationParts* MakeN367PreparationParts();
// The impact families: the QV-N184 (the common preparation), the QV-N219 and the ZJ-N859 with
// their cutter values (kept by reference: the family's own constants).
CPtrDevicePreparationParts* MakeN184PreparationParts();
CPtrDevicePreparationParts* MakeN219PreparationParts();
CPtrDevicePreparationParts* MakeN859PreparationParts(const CutterValues& cutter);

}   // namespace posprinterlegacy::devcore
