// The rotated-print part of the inkjet station that prints turned through the family's page
// frame (the slip on G9444, the receipt on G9555): a rotation is bound to the slip side it
// started on, so data added after the side changed, or a flush of the slip on another side, is
// refused (106). Its setting part is the family's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrRotate.h"

namespace posprinter {

class CPtrG9444Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrG9444Rotate() override;

    void SetRotation(LONG rotation) override;
    LONG AddPrintData(const CStringEx& data) override;
    LONG Flush(CStringEx& out) override;
    CPtrBaseSetting* CreateSetting() override;

    // The side the rotation started on (1 before any data).
    LONG StartSide() const { return m_side; }

private:
    // The slip's SlpPrintSide, 0 read as 1.
    LONG SlipSide() const;

    LONG m_side = 1;
    bool m_started = false;
};

}   // namespace posprinter
