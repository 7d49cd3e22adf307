// The command builder of the F17 label models (QV-F17PEELER...). Over the family's builder it
// answers four label ids of its own (10001 the paper-layout request, 10002 the mark-status request,
// 10003 and 10004 the page-mode ruled line and rectangle, GS ( Q), the label status request (real-time
// request 10005: DLE EOT 8 3), the user font (font 3: ESC M 'a' while 0x10013 is on) and the GS1
// and UPC-E barcode forms. The family's customize-value ids 10001 and 10002 cannot be built here.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"

#include <mutex>

namespace posprinter {

class CPtrF17LabelRcmd : public CPtrF17Rcmd {
public:
    static constexpr LONG kLayoutRequest = 10001, kMarkStatusRequest = 10002, kRuledLine = 10003,
                          kRectangle = 10004, kLabelStatusRequest = 10005;

    explicit CPtrF17LabelRcmd(CPtrBaseProperty** propertyHolder) : CPtrF17Rcmd(propertyHolder) {}
    ~CPtrF17LabelRcmd() override;

    using CPtrF17Rcmd::GetCommand;
    // 10001 to 10004 under the builder's lock; the others the family's.
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    // 102 (UPC-E), 120 (GS1-128), 131, 132, 506 and 507 by the station's barcode forms (0x4000C).
    void MakeBarcodeType(CStringEx& out, LONG s, LONG symbology, LONG length, LONG p3) override;
    // Fonts 0 to 2, and 3 the user font 'a' while the user font (0x10013) is on.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 10005: DLE EOT 8 3, the label status; the others the common ones.
    void MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2) override;

    // GS ( Q 0x30: a line of style 1 to 3 between two points (x 0..431, y 0..1199 dots).
    virtual void MakeRuledLineCommand(CStringEx& out, LONG style, LONG x1, LONG y1, LONG x2, LONG y2);
    // GS ( Q 0x31: a rectangle of style 1 to 3 between two corners.
    virtual void MakeRectangleCommand(CStringEx& out, LONG style, LONG x1, LONG y1, LONG x2, LONG y2);

private:
    std::recursive_mutex m_labelLock;
};

}   // namespace posprinter
