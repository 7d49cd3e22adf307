// The command builders of the compact families Pocket2, Pocket1 (with its 42-column mode), Pocket3
// (with Pocket98) and the multi-font compact printers: the service's builder with the commands
// these printers take otherwise (36 the font selection, 67 GS I 0x70 always, 68 GS I 0x71 by the
// power-on notice 0x10007, 70 the protected paper-width write, 93 ESC J 0), on Pocket3 and the
// multi-font printers the paper cut by the cutter flags (109), on the multi-font printers the font
// priorities (120) and the character encoding (121). The bytes are the kit's compact and mobile
// commands (printerkit/compact/, printerkit/mobile/), which the first service's builders build
// from too. Only the receipt builds anything.
#pragma once

#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/mobile/MobileCommands.h"

#include <mutex>

namespace posprinter2 {

// How a compact builder selects its fonts (36).
enum class PocketFontSelect {
    Pocket2,   // ESC M 0/1 (0x61/0x62 by 0x203EA), always FS ( A 2 0 0x30 0
    Pocket1,   // fonts 0..2, FS ( A only when 0x10006 is 2 (the first service's Pocket1 bytes)
    MultiFont, // fonts 0..2, always FS ( A, the double-byte font on 1 and 2 under CharacterSet 932/949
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
inline constexpr PocketRcmdForm kPocketMultiFontRcmdForm{PocketFontSelect::MultiFont, PocketCut::ByCutterFlags};

// A family builder that answers its own ids first: under the builder's lock a station other than
// the receipt builds nothing, the family's ids by BuildOwnCommand, every other id the service's.
// The compact and the standard builders are built on it; they all ask GS I 0x71 (68) alike.
class CPtrFamilyRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    ~CPtrFamilyRcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 68: GS I 0x71 while the model has the power-on notice (0x10007), else nothing.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;

protected:
    // The ids this builder answers itself: true with out built, false for the service's builder.
    virtual bool BuildOwnCommand(CStringEx& out, LONG id, LONG p1, LONG p2);

private:
    std::recursive_mutex m_familyLock;
};

// The one body of the compact builders; a builder of another compact printer adds its form or its
// own ids (BuildOwnCommand) over it.
class CPtrPocketRcmd : public CPtrFamilyRcmd {
public:
    CPtrPocketRcmd(printerkit::CPtrBaseProperty** propertyHolder, const PocketRcmdForm& form);
    ~CPtrPocketRcmd() override;

    const PocketRcmdForm& Form() const { return m_form; }

    // 36: the font selection of the form.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 67: GS I 0x70, always (the printer's information 112).
    void MakeMemorySwitch8Request(CStringEx& out, LONG p1) override;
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
    // 109 with PocketCut::ByCutterFlags.
    bool BuildOwnCommand(CStringEx& out, LONG id, LONG p1, LONG p2) override;
    // 36 in the given way.
    void SelectFont(PocketFontSelect how, CStringEx& out, LONG font);

private:
    PocketRcmdForm m_form;
};

// The multi-font printers' own commands over a builder body that answers its ids by
// BuildOwnCommand: 120 the font priorities, 121 the character encoding (the kit's mobile bodies,
// which the mobile and label multi-font builders send too); every other id the body's.
template <class Body> class MultiFontCommands : public Body {
public:
    using Body::Body;

    // 120: FS ( C 3 0 0x3C 0 a then FS ( C 3 0 0x3C 1 b.
    virtual void MakeFontPriority(CStringEx& out, LONG first, LONG second)
    {
        printerkit::mobile::FontPriority(out, first, second);
    }
    // 121: FS ( C 2 0 0x30 m, m 2 (UTF-8) for mode 1, else 1.
    virtual void MakeCharacterEncoding(CStringEx& out, LONG mode) { printerkit::mobile::CharacterEncoding(out, mode); }

protected:
    bool BuildOwnCommand(CStringEx& out, LONG id, LONG p1, LONG p2) override
    {
        switch (id) {
        case cmd::FontPriority: MakeFontPriority(out, p1, p2); return true;
        case cmd::CharacterEncoding: MakeCharacterEncoding(out, p1); return true;
        default: return Body::BuildOwnCommand(out, id, p1, p2);
        }
    }
};

}   // namespace posprinter2
