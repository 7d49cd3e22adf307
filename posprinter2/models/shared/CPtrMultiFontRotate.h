// The rotated-printing parts of the multi-font families: this service's rotation part, with the
// UTF-8 text of a sideways block measured character by character (half-width and full-width
// cells) where its lines break. A taller character rewrites the feed in front of its line; a feed
// longer than the placeholder left for it takes the room it needs. The compact multi-font rotation
// starts its block and swallows the cut escape as Pocket3's does.
#pragma once

#include "posprinter2/output/CPtrRotate.h"

namespace posprinter2 {

class CPtrMultiFontRotate : public CPtrRotate {
public:
    CPtrMultiFontRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                        printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder);

    void LayoutText(printerkit::ByteSpan run, printerkit::PtrTextAttributes& attr) override;
};

}   // namespace posprinter2
