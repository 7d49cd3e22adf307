// The F17 label models (QV-F17PEELERB, -U, -W): the family control with the label paper.
//
// Over CPtrF17Ctl: the label layout (DirectIO 700 by the label rules and widths, lengths
// truncated to 0.1 mm, no state check; 701 through dots in every MapMode), the feed to the peeler
// (200), the peel mode (750), ruled lines and rectangles into the receipt's page (650, 651), the
// peel-pending rule (after a take-up feed in an open receipt transaction on the peeler in peel mode,
// print data for the transaction is refused with 10010 until it is printed, when it goes out with
// the label-feed bit 0x20000000, or cleared), and the pending top feed (0x8001B) that page mode
// and sideways rotation start.
//
// Its parts (the property class, the label builder, options, port part and page mode) come from
// the family's part factory by the class's part set.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/MobileLayout.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/text/CPtrPageMode.h"

#include <string>

namespace posprinter {

namespace f17label {
constexpr LONG OptionUserFont = 35, OptionUserFontSize = 36;
}   // namespace f17label

// The label models' port part: the family's reply sorting unchanged.
class CPtrF17LabelIO : public CPtrF17IO {
public:
    using CPtrF17IO::CPtrF17IO;
    ~CPtrF17LabelIO() override;
};

// The label models' page mode: ruled lines and rectangles added to the page after its state; the
// page's first line below a pending top feed.
class CPtrF17LabelPageMode : public CPtrPageMode {
public:
    using CPtrPageMode::CPtrPageMode;
    ~CPtrF17LabelPageMode() override;

    virtual void AddRuledLineCommand(const CStringEx& bytes);
    virtual void AddRectangleCommand(const CStringEx& bytes);
    // The area and the print direction without the common blank after them.
    void BuildAreaCommands() override;
    // The first line of a page with a pending top feed (0x8001B at the device level) starts with a
    // feed of its vertical magnification times the ascent; the feed stays pending.
    void PrintPageData(LONG feed) override;

private:
    bool m_firstLinePlaced = false;
};

class CPtrF17LabelCtl : public CPtrF17Ctl {
public:
    using CPtrF17Ctl::CPtrF17Ctl;
    ~CPtrF17LabelCtl() override;

    // The family's parts, then option 35 (absent: 0) as the user font 0x10013 and, while it is on,
    // option 36 as the user-font size.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // 200, 650, 651 and 750 here; 700 and 701 by the label rules; the others the family's.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;
    // The peel-pending refusal, then the common picture without the multi-tone rules (0x203ED):
    // taken in a sideways rotation and a page, always the plain builder.
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext) override;
    // The peel-pending refusal; outside page mode, a rotation and a transaction the picture is
    // queued for the asynchronous output whatever AsyncMode says.
    LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                           LONG* ext) override;
    // The closed receipt transaction ends the peel-pending.
    LONG TransactionPrint(LONG station, LONG control, LONG* ext) override;
    // Everything not yet printed dropped, without the journal-sharing refusal; peel-pending off.
    LONG ClearOutput(LONG* ext) override;
    // Right or left 90 degrees make the next block's top feed pending.
    LONG RotatePrint(LONG station, LONG rotation, LONG* ext) override;
    // Page mode 1 and 2 make the top feed pending; 3 and 4 end it and forget the ruled lines.
    LONG PageModePrint(LONG control, LONG* ext) override;
    // The label models' real-time status: offline first, then the label waiting at the peeler.
    LONG GetRealtimeStatus(LONG* ext) override;

    LONG ValidatePaperLayout(const PaperLayoutInfo* layout) override;
    LONG GetPrintWidthForPaper(LONG layoutType, LONG paperWidth) override;

    // DirectIO 200: the label to the peeler (peel mode) or the take-up (106 with 10009 on receipt
    // paper, 113 while busy).
    virtual LONG FeedToPeelPosition(LONG* ext);
    // DirectIO 650 and 651: style 1 to 3 (else 300002) and "x1,y1,x2,y2" or "x,y,width,height".
    virtual LONG DrawPageModeLine(LONG style, BSTR* text, LONG* ext);
    virtual LONG DrawPageModeRectangle(LONG style, BSTR* text, LONG* ext);
    // DirectIO 750: the peel mode 0 or 1 (else 106 with 300002, unchanged).
    virtual LONG SetPeelMode(LONG mode, LONG* ext);
    // 0 when both points of a line (650) or rectangle (651) lie on the printable page (x 0..431,
    // y 0..1199) inside the area; else 106 with 300003.
    virtual LONG CheckRuledLineArea(LONG command, const mobile::DotQuad& values, const mobile::DotQuad& area,
                                    LONG* ext);

    // The pending top feed (0x8001B at the device level), which the next rotated block takes.
    virtual void SetTopFeedPending(bool pending);

    // The receipt's page (null before the parts are made).
    CPtrF17LabelPageMode* LabelPage() const { return dynamic_cast<CPtrF17LabelPageMode*>(m_pageMode[0]); }

protected:
    const F17Parts& Parts() const override { return f17parts::kLabelAnk; }
    LONG LayoutToTenths(LONG value, LONG mapMode, LONG dpi) const override;
    bool LayoutReplyMetricShortcut() const override { return false; }
    LONG MarkStatusRequestId() const override;
    LONG LayoutRequestId() const override;
    LONG CheckLayoutState() override { return 0; }
    LONG TransactionExtraControl(LONG stationIndex) override;
    // Print data for the open receipt transaction while peel-pending: ext 10010.
    bool RefusedByPeelPending(LONG station, LONG* ext);
    LONG DrawRuled(LONG command, LONG style, BSTR* text, LONG* ext);
};

class CPtrF17LabelAnkCtl : public CPtrF17LabelCtl {
public:
    using CPtrF17LabelCtl::CPtrF17LabelCtl;
    ~CPtrF17LabelAnkCtl() override;
};

}   // namespace posprinter
