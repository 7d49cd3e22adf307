// The page-mode part of the QV-N124's receipt and slip, which the 814 family's page-mode part uses
// too: where the common part positions each page's text with the vertical position (command 47),
// BuildPositionCommand places the station's stored print area instead.
#pragma once

#include "posprinterlegacy/output/CPtrPageMode.h"

namespace posprinterlegacy {

class CPtrN124PageMode : public CPtrPageMode {
public:
    using CPtrPageMode::CPtrPageMode;

    // The page area (command 45) of the station's print area, its values 0x8000A (horizontal
    // origin), 0x8000B (vertical origin), 0x8000C (width), 0x8000D (height) as stored, when width
    // and height are both non-zero; otherwise no bytes.
    CStringEx BuildPositionCommand() const;

protected:
    CStringEx BuildVerticalPosition() override { return BuildPositionCommand(); }
};

}   // namespace posprinterlegacy
