// The output parts of the slip printers that are bound to a side of the form. The slip of these
// printers is printed on two sides (SlpPrintSide 1 and 2); what a transaction or a rotated page
// collects belongs to the side current when its first data went in: data for another side are
// refused (106) and the collected bytes are not handed out while another side is current. A side
// of 0 (no form in place) counts as side 1 throughout.
//
// - CPtrY8kTransaction: both transaction objects of the slip station, in every slip generation.
// - CPtrY8kRotate: the slip rotation of the first generation (a plainer page output: frame,
//   prefix, page, print page); with SlipRotateForm::RestoresEmphasis the page ends with the slip's
//   emphasis (0x80010) restored before the print page, as the later generations need. The
//   QV-Y8111V and QV-Y8111IV rotation (CPtrY8k5Rotate) is this one with the emphasis and the halved
//   frame of the double-size mode.
// - CPtrY8k5Transaction: the side-bound transaction of the QV-Y8111V and QV-Y8111IV printers is
//   CPtrY8kTransaction; their page mode (CPtrY8k5PageMode) is CPtrY8k2PageMode.
// - CPtrY8k2Rotate: the later generations' rotation, with its own line layout.
// - CPtrY8k2PageMode: the later generations' page mode, the slip's emphasis restored after the page.
//
// Not thread-safe: the control calls them under the service object's lock.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace posprinter {

// The slip's SlpPrintSide, 0 read as 1.
LONG SlipPrintSide(CPtrBaseProperty** propertyHolder);
// ESC E with the slip's emphasis (0x80010), nothing where the slip has no bold.
CStringEx SlipEmphasisCommand(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder);

class CPtrY8kTransaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    ~CPtrY8kTransaction() override;

    // The common collecting with a side: the first data take the side, later data for another
    // side are refused with 106 and change nothing.
    virtual LONG AddSideOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG side);
    // The collected bytes for a side: 106 while not collecting or for another side; 0 with no
    // bytes when nothing printable went in, whatever the side. The data stay collected.
    virtual LONG TakeSideOutput(CStringEx& out, LONG side);
    virtual bool IsCurrentSide(LONG side) const;

    // Data of the common print path belong to the slip's current side.
    LONG AddData(const CStringEx& data, const PTR_DATA_INFO& info) override;

    LONG Side() const { return m_side; }

private:
    LONG m_side = 1;
};

// How a slip generation's rotated page ends and is framed.
enum class SlipRotateForm : unsigned {
    Plain = 0,
    // The slip's emphasis (0x80010) restored before the print page.
    RestoresEmphasis = 0x1,
    // On the slip in its double-size sideways mode (the slip's 0x103FE set, the device's 0x203EE
    // 1) the frame is half the lines (rounded up) with the value 1, as the kit's rotation frames it.
    HalvesDoubleSizeFrame = 0x2,
};
constexpr SlipRotateForm operator|(SlipRotateForm a, SlipRotateForm b)
{
    return static_cast<SlipRotateForm>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasForm(SlipRotateForm form, SlipRotateForm part)
{
    return (static_cast<unsigned>(form) & static_cast<unsigned>(part)) != 0;
}

class CPtrY8kRotate : public CPtrRotate {
public:
    CPtrY8kRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                  CPtrText** textHolder, SlipRotateForm form = SlipRotateForm::Plain);
    ~CPtrY8kRotate() override;

    // Sideways text only (257, 258); the first data of a page need the station's capability of
    // the rotation and take the slip's side, later data for another side are refused.
    LONG AddPrintData(const CStringEx& data) override;
    // Frame, prefix, page, (the slip's emphasis,) print page; 106 on the slip while another side
    // is current. The page stays collected.
    LONG Flush(CStringEx& out) override;

    LONG Side() const { return m_side; }

private:
    SlipRotateForm m_form;
    LONG m_side = 1;
};

// The later generations' line layout: a character that passes the line limit starts a new line
// (the feed, then a placeholder ESC J 0 for the next line's pre-feed); a taller character grows
// the pre-feed of its line. A grown pre-feed that needs more than one ESC J replaces the
// placeholder whole, never the text behind it.
class CPtrY8k2Rotate : public CPtrY8kRotate {
public:
    CPtrY8k2Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                   CPtrText** textHolder);
    ~CPtrY8k2Rotate() override;

    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;
};

class CPtrY8k2PageMode : public CPtrPageMode {
public:
    using CPtrPageMode::CPtrPageMode;
    ~CPtrY8k2PageMode() override;

    // The common page with the slip's emphasis between the page data and the area part.
    LONG PrintPage(CStringEx& out) override;
};

// The QV-Y8111V and QV-Y8111IV side-bound parts: the slip generations' shared ones.
using CPtrY8k5Transaction = CPtrY8kTransaction;
using CPtrY8k4Transaction = CPtrY8kTransaction;
using CPtrY8k5PageMode = CPtrY8k2PageMode;
using CPtrY8k4PageMode = CPtrY8k2PageMode;

class CPtrY8k5Rotate : public CPtrY8kRotate {
public:
    CPtrY8k5Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                   CPtrText** textHolder)
        : CPtrY8kRotate(station, propertyHolder, rcmdHolder, textHolder,
                        SlipRotateForm::RestoresEmphasis | SlipRotateForm::HalvesDoubleSizeFrame)
    {}
    ~CPtrY8k5Rotate() override;
};
using CPtrY8k4Rotate = CPtrY8k5Rotate;

}   // namespace posprinter
