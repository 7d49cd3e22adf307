// The rotated-print parts of the multi-byte standard models. A sideways block measures each
// character with its own cell (the double-byte cell for two- and four-byte characters), ends a
// line before a character that would pass the sideways length (0x4000D) and raises a line
// after the fact for a taller character by rewriting the feed in front of it. The placeholder
// feeds, their splitting above one feed's reach and the page frame are the kit's CPtrRotate.
//
// Slots, in the kit's names: LayoutText is the rotated text entry, LayoutThaiText the Thai one,
// LayoutMultilingualText the alternate-font one, FlushThai the Thai page. Not thread-safe: the
// control calls them under its lock.
//
// CPtrC463MltRotate measures every run as multi-byte text (Thai too) and keeps the kit's control
// handling. CPtrC464MltRotate dispatches by the Thai and alternate-font modes, handles every
// control code itself and never merges a ruled line into the block; the C38 and C382 classes are
// the same code.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrRotate.h"

namespace posprinter {

class CPtrC463MltRotate : public CPtrRotate {
public:
    CPtrC463MltRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                      CPtrText** textHolder);
    ~CPtrC463MltRotate() override;

    void AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override;
    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;
    // The multi-byte text of a run, handed on to the text part's ComposeLine for its counters.
    virtual void AddMultiByteRotatedText(ByteSpan run, PtrTextAttributes& attr);

protected:
    // The text part's counters follow the run (its composed bytes are dropped).
    void CountText(ByteSpan run, PtrTextAttributes& attr);
};

class CPtrC464MltRotate : public CPtrC463MltRotate {
public:
    CPtrC464MltRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                      CPtrText** textHolder);
    ~CPtrC464MltRotate() override;

    LONG Flush(CStringEx& out) override;
    void SetRotation(LONG rotation) override;
    void AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override;
    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;
    void AddThaiLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData) override;
    void LayoutThaiText(ByteSpan run, PtrTextAttributes& attr) override;
    void LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr) override;
    LONG FlushThai(CStringEx& out) override;

    // The code page of the buffered page: -1 until Thai text was buffered.
    LONG BufferedCodePage() const { return m_blockCharacterSet; }

protected:
    // The text part counts the run as printed: through table 121.
    void CountConverted(ByteSpan run, PtrTextAttributes& attr);
};

class CPtrC38MltRotate : public CPtrC464MltRotate {
public:
    using CPtrC464MltRotate::CPtrC464MltRotate;
    ~CPtrC38MltRotate() override;
};

class CPtrC382MltRotate : public CPtrC38MltRotate {
public:
    using CPtrC38MltRotate::CPtrC38MltRotate;
    ~CPtrC382MltRotate() override;
};

}   // namespace posprinter
