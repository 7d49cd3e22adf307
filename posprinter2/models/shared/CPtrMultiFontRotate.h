// The rotated-printing parts of the multi-font families: this service's rotation part, with the
// UTF-8 text of a sideways block measured character by character (half-width and full-width
// cells) where its lines break. A taller character rewrites the feed in front of its line; a feed
// longer than the placeholder left for it takes the room it needs. The compact multi-font rotation
// starts its block and swallows the cut escape as Pocket3's does.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRotate.h"
#include "posprinter2/output/CPtrRotate.h"

namespace posprinter2 {

class CPtrMultiFontRotate : public CPtrRotate {
public:
    CPtrMultiFontRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                        printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrText** textHolder);

    void LayoutText(printerkit::ByteSpan run, printerkit::PtrTextAttributes& attr) override;
};

class CPtrF172MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

class CPtrF472MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

class CPtrV362Rotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

class CPtrPocketMultiFontRotate : public CompactCutEscapeRotate<CompactNarrowPaperRotate<CPtrMultiFontRotate>> {
public:
    using CompactCutEscapeRotate::CompactCutEscapeRotate;
};

class CPtrC467MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

}   // namespace posprinter2
