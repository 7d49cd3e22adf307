// The F17 models' rotated print: the common layout without the paths their printers lack (Thai,
// the slip, four-byte characters, ruled lines), and a top feed that page mode or a sideways
// rotation left pending: the first line of the next rotated block starts with a feed of its
// vertical magnification times the station's ascent (0x40029), and the feed is then no longer
// pending.
//
// The pending feed is 0x8001B at the device level (station -1): the receipt station's 0x8001B is
// the special font's page-mode value, which would either swallow the feed or pass for one.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CompactMode42CRotate.h"

namespace posprinter {

class CPtrF17Rotate : public CPtrRotate {
public:
    CPtrF17Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                  CPtrText** textHolder);
    ~CPtrF17Rotate() override;

    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;

protected:
    void OnLineStart(LONG vscale) override;
};

// The 42-column models: the family's layout with the one-Flush 42-column output.
class CPtrF17Mode42CRotate : public CompactMode42CRotate<CPtrF17Rotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrF17Mode42CRotate() override;
};

// The label models' receipt rotation: the family's.
class CPtrF17LabelRotate : public CPtrF17Rotate {
public:
    using CPtrF17Rotate::CPtrF17Rotate;
    ~CPtrF17LabelRotate() override;
};

}   // namespace posprinter
