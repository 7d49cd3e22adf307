// The page-mode parts of the multi-byte standard models and the C38 and C382 transactions. Text in
// a page is measured with each character's own cell (the double-byte cell for two- and four-byte
// characters), a character that would pass the page area's line ends the line first, a taller
// character raises the line (the raise is fed before the line) and Thai text keeps its own feed
// under the line. The page, its positions and objects are the kit's CPtrPageMode.
//
// Slots, in the kit's names: LayoutText is the page text entry, LayoutThaiText the Thai one,
// LayoutMultilingualText the alternate-font one, PrintThaiPageData the Thai line feed,
// BuildVerticalPosition the vertical position command; the page data is the kit's, without
// strike-through lines.
// Not thread-safe: the control calls them under its lock.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace posprinter {

class CPtrC463MltPageMode : public CPtrPageMode {
public:
    CPtrC463MltPageMode(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                        CPtrText** textHolder);
    ~CPtrC463MltPageMode() override;

    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;
    virtual void AddMultiBytePageText(ByteSpan run, PtrTextAttributes& attr);

    // The raise the current line waits for (dots), fed before it.
    LONG PendingRaise() const { return m_linePreFeed; }

protected:
    // The multi-byte characters of a run placed on the line (the kit's placement counts each in
    // the text part's statistics).
    void PlacePageText(ByteSpan run, PtrTextAttributes& attr);
};

class CPtrC464MltPageMode : public CPtrC463MltPageMode {
public:
    using CPtrC463MltPageMode::CPtrC463MltPageMode;
    ~CPtrC464MltPageMode() override;

    // No strike-through line is drawn through a multi-byte page.
    bool DrawsRuledLines() const override { return false; }
    void PrintThaiPageData(LONG feed) override;
    void LayoutText(ByteSpan run, PtrTextAttributes& attr) override;
    void PrintPageData(LONG feed) override;
    CStringEx BuildVerticalPosition() override;
};

class CPtrC38MltPageMode : public CPtrC464MltPageMode {
public:
    using CPtrC464MltPageMode::CPtrC464MltPageMode;
    ~CPtrC38MltPageMode() override;
};

class CPtrC382MltPageMode : public CPtrC38MltPageMode {
public:
    using CPtrC38MltPageMode::CPtrC38MltPageMode;
    ~CPtrC382MltPageMode() override;
};

// The multi-byte C38 and C382 transactions: the kit's, with the family's setting part.
class CPtrC38MltTransaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    ~CPtrC38MltTransaction() override;
    CPtrBaseSetting* CreateSetting() override;
};

class CPtrC382MltTransaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    ~CPtrC382MltTransaction() override;
    CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinter
