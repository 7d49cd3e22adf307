// Line bitmaps: the picture as a sequence of bit-image lines. Each band of the picture becomes one
// bit-image command (ESC * m nL nH) with its column bytes, followed by a feed of exactly the band's
// height; the bands are built at load, so printing only joins them with the alignment, rotation,
// speed and station commands.
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"

namespace printerkit {

class CPtrBmpLine : public CPtrBmp {
public:
    CPtrBmpLine(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                CPtrBaseOptions* options);
    ~CPtrBmpLine() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

protected:
    void MakeRows() override;
    // Rows of `bytesPerColumn` bytes a column: each band's header, its columns, its feed.
    void buildRows(LONG bytesPerColumn, LONG fine);
    // The feed between the bands of a quarter-turned or page-mode picture.
    CStringEx turnedFeed(LONG unitFlag) const;
    // The rows in order, each ending with `feed` in place of its own, the last with zeros.
    void appendRefed(CStringEx& out, const CStringEx& feed, const CStringEx& before) const;
};

// The impact family: 24-dot bands always, and the family's print control around the output.
class CPtrN576BmpLine : public CPtrBmpLine {
public:
    using CPtrBmpLine::CPtrBmpLine;
    ~CPtrN576BmpLine() override;
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;

protected:
    void MakeRows() override;
};

// Band height by the head's vertical resolution in fine mode: 48 dots from 360 up, 24 from 180 up.
class CPtrC462R274BmpLine : public CPtrBmpLine {
public:
    using CPtrBmpLine::CPtrBmpLine;
    ~CPtrC462R274BmpLine() override;

protected:
    void MakeRows() override;
};

}   // namespace printerkit
