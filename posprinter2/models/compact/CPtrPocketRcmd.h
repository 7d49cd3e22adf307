// The command builders of the compact families Pocket2, Pocket1 (with its 42-column mode) and
// Pocket3 (with Pocket98): the service's builder with the commands these printers take otherwise
// (36 the font selection, 67 GS I 0x70 always, 68 GS I 0x71 by the power-on notice 0x10007, 70 the
// protected paper-width write, 93 ESC J 0) and, on Pocket3, the paper cut by the cutter flags
// (109). The bytes are the kit's compact commands (printerkit/compact/), which the first service's
// compact builders build from too. Only the receipt builds anything.
#pragma once

#include "posprinter2/output/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinter2 {

// How a compact builder selects its fonts (36).
enum class PocketFontSelect {
    Pocket2,   // ESC M 0/1 (0x61/0x62 by 0x203EA), always FS ( A 2 0 0x30 0
    Pocket1,   // fonts 0..2, FS ( A only when 0x10006 is 2 (the first service's Pocket1 bytes)
};
// The builders' id of the paper cut by percentage (MakeCutCommand); the text part's cut escape
// builds it too.
inline constexpr LONG kCompactCutCommand = 109;
// Whether a compact builder answers the paper cut (109) itself.
enum class PocketCut { None, ByCutterFlags };

struct PocketRcmdForm {
    PocketFontSelect fontSelect;
    PocketCut cut;
};
inline constexpr PocketRcmdForm kPocket2RcmdForm{PocketFontSelect::Pocket2, PocketCut::None};
inline constexpr PocketRcmdForm kPocket1RcmdForm{PocketFontSelect::Pocket1, PocketCut::None};
inline constexpr PocketRcmdForm kPocket3RcmdForm{PocketFontSelect::Pocket1, PocketCut::ByCutterFlags};

// The one body of the compact builders; a builder of another compact printer adds its form or its
// own ids (BuildOwnCommand) over it.
class CPtrPocketRcmd : public CPtrCommonRcmd {
public:
    CPtrPocketRcmd(printerkit::CPtrBaseProperty** propertyHolder, const PocketRcmdForm& form);
    ~CPtrPocketRcmd() override;

    using CPtrCommonRcmd::GetCommand;
    // Under the builder's lock: a station other than the receipt builds nothing; the family's own
    // ids by BuildOwnCommand, every other id the service's.
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    const PocketRcmdForm& Form() const { return m_form; }

    // 36: the font selection of the form.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 67: GS I 0x70, always (the printer's information 112).
    void MakeMemorySwitch8Request(CStringEx& out, LONG p1) override;
    // 68: GS I 0x71 while the model has the power-on notice (0x10007), else nothing.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 70: the protected paper-width write with model byte 1 for the paper the printer reports, 'P'
    // (80 mm) the width code 'B', ':' (58 mm) 'C'; nothing for another character or without the
    // power-on notice (0x10007).
    void MakeMemorySwitchSet2(CStringEx& out, LONG paper) override;
    // 93: ESC J 0, always.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;

    // 109 (PocketCut::ByCutterFlags): the cut for a percentage by the receipt's cutter flags
    // (0x40026): GS ( V 3 0 0x33 m 0 or GS V 0x61 0; nothing for a percentage outside 1..100.
    virtual void MakeCutCommand(CStringEx& out, LONG percentage, LONG p2);

protected:
    // The ids this builder answers itself: true with out built, false for the service's builder.
    virtual bool BuildOwnCommand(CStringEx& out, LONG id, LONG p1, LONG p2);

private:
    PocketRcmdForm m_form;
    std::recursive_mutex m_familyLock;
};

class CPtrPocket2Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket2Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket2RcmdForm) {}
    ~CPtrPocket2Rcmd() override;
};

class CPtrPocket1Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket1Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket1RcmdForm) {}
    ~CPtrPocket1Rcmd() override;
};

class CPtrPocket3Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket3Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket3RcmdForm) {}
    ~CPtrPocket3Rcmd() override;
};

}   // namespace posprinter2
