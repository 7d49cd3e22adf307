// The printing methods this service prints as the kit does (line images, variable-height column
// images, print-buffer graphics, the downloaded bit image and download graphics): the kit's class
// of the method builds the bands, checks the sizes and frames the bytes; this face loads it, keeps
// the station's letter quality (8007) and computes this service's printed size.
//
// The kit's bitmaps ask for their commands by ids one lower than this builder's (justification 24
// against 25, the feed 30 against 31, ...). Each object asks through its own KitCommandView, which
// hands every such request to this service's builder under this builder's id; an id the bitmaps do
// not use builds nothing.
#pragma once

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBmp.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

namespace posprinterlegacy {

class KitCommandView final : public printerkit::CPtrCommonRcmd {
public:
    KitCommandView(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** builder)
        : printerkit::CPtrCommonRcmd(propertyHolder), m_builder(builder)
    {}
    ~KitCommandView() override;

    using printerkit::CPtrCommonRcmd::GetCommand;
    // This builder's bytes for a kit bitmap command id; nothing for any other id.
    CStringEx GetCommand(LONG kitId, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    // This builder's id of a kit bitmap command id, -1 for an id the bitmaps do not use.
    static LONG LegacyId(LONG kitId);

private:
    printerkit::CPtrCommonRcmd** m_builder;
};

// Holds the view before the kit class is made, so that the kit class can be handed its holder.
struct KitCommandHolder {
    KitCommandHolder(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** builder)
        : m_view(propertyHolder, builder)
    {}
    KitCommandView m_view;
    printerkit::CPtrCommonRcmd* m_viewPointer = &m_view;
};

template <class Kit>
class CPtrBmpOverKit : private KitCommandHolder, public CPtrBaseBmp, public Kit {
public:
    CPtrBmpOverKit(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                   printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options)
        : KitCommandHolder(propertyHolder, rcmdHolder), Kit(station, propertyHolder, &m_viewPointer, options)
    {}

    void Clear() override { Kit::Clear(); }
    LONG LoadFile(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                  LONG printSpeed) override
    {
        return PrintBitmap(fileName, alignment, width, extended, printSpeed);
    }
    LONG LoadMemory(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                    LONG printSpeed) override
    {
        return PrintMemoryBitmap(data, type, alignment, width, extended, printSpeed);
    }
    // The kit's loads, each keeping the station's letter quality once it succeeded.
    LONG PrintBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                     LONG printSpeed) override
    {
        return keepQuality(Kit::PrintBitmap(fileName, alignment, width, extended, printSpeed));
    }
    LONG PrintMemoryBitmap(const std::string& data, LONG type, LONG alignment, LONG width, LONG& extended,
                           LONG printSpeed) override
    {
        return keepQuality(Kit::PrintMemoryBitmap(data, type, alignment, width, extended, printSpeed));
    }
    LONG GetStoredData(CStringEx& out) override { return this->GetDefineData(out); }
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override
    {
        return Kit::MakePrintData(out, alignmentAfter, rotation, pageMode);
    }
    LONG GetKind() override { return this->GetPrintMethod(); }
    LONG GetWidth() override { return this->GetPrintWidth(); }
    LONG GetHeight() override { return this->GetPrintHeight(); }
    LONG GetPrintSpeed() override { return Kit::GetPrintSpeed(); }
    void SetPrintSpeed(LONG speed) override { Kit::SetPrintSpeed(speed); }
    LONG GetFirstRowLength() override { return this->GetRowSize(); }

    // The stored placement (-1, -2, -3 or a position in dots) and the letter quality of the load.
    LONG GetAlignment() const { return this->m_alignment; }
    LONG GetLetterQuality() const { return this->m_fine; }

protected:
    void CalcPrintSize(LONG srcWidth, LONG srcHeight, LONG& width, LONG& height, LONG& dotsX,
                       LONG& dotsY) override
    {
        PrintSizeAt([this](LONG id) { return this->property(id); }, this->m_printMethod == 1, srcWidth, srcHeight,
                    width, height, dotsX, dotsY);
    }

private:
    LONG keepQuality(LONG rc)
    {
        if (rc == 0) this->m_fine = this->property(plat::opos::PIDXPtr_JrnLetterQuality) != 0 ? 1 : 0;
        return rc;
    }
};

}   // namespace posprinterlegacy
