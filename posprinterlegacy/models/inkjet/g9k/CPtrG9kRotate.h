// The inkjet slip family's rotated-print parts. The slip's (CPtrG9kRotate; CPtrG9666SlpRotate on
// the OCR-B models) collects only sideways blocks (right or left 90): data or a flush of anything
// else is refused (106), as is the first data of a rotation the station cannot print; a block is
// bound to the slip side it started on (printerkit's SideBoundRotate) and goes without the print
// speed frame. The OCR-B models' receipt (CPtrG9666RecRotate) is the common part with the model's
// setting part.
#pragma once

#include "posprinterlegacy/output/CPtrRotate.h"
#include "printerkit/text/SideBoundRotate.h"

namespace posprinterlegacy {

// The family's commands of a rotated block: the common ones without the print speed around it.
constexpr printerkit::RotateIds kG9kRotateIds = {28, 31, 42, 43, 115, true, false};

class CPtrG9kRotate : public printerkit::SideBoundRotate<printerkit::CPtrRotate> {
public:
    CPtrG9kRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                  printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder)
        : SideBoundRotate(station, propertyHolder, rcmdHolder, textHolder, kG9kRotateIds)
    {}
    ~CPtrG9kRotate() override;

    LONG AddPrintData(const CStringEx& data) override;
    LONG Flush(CStringEx& out) override;
    printerkit::CPtrBaseSetting* CreateSetting() override;

    // The station's capability of the rotation (257: 8528, 258: 8524).
    bool CanRotate() const;
};

class CPtrG9666SlpRotate : public CPtrG9kRotate {
public:
    using CPtrG9kRotate::CPtrG9kRotate;
    ~CPtrG9666SlpRotate() override;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

class CPtrG9666RecRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrG9666RecRotate() override;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinterlegacy
