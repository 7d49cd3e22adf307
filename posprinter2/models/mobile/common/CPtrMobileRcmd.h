// The command builders of the mobile families F172 and F472 and their multi-font editions: the
// service's builder with the ids these families answer themselves (30 ESC J 0; 120 and 121 on the
// multi-font editions; 10011 the layout request on the F172 families; 10012 the mark position
// request on both F172 families) and the commands where their printers differ (36 the font selection, 67 GS I
// 0x70 on the F172 families, 68 and 70 memory switch 8 with the power-on notice, 91 GS ( H, 74
// MarkFeed by the layout code on the F172 families), plus the builders the controls call directly
// (the layout, GS ( P). The bytes are the kit's mobile commands (printerkit/mobile/),
// which service A's F17 family builds from too. Only the receipt builds anything.
#pragma once

#include "posprinter2/output/CPtrCommonRcmd.h"
#include "printerkit/mobile/MobileRcmd.h"

#include <mutex>

namespace posprinter2 {

using printerkit::PaperLayoutInfo;

// Which family a mobile builder serves: the font table and the commands it adds or changes.
enum class MobileFamily { F172, F172MultiFont, F472, F472MultiFont };

// Memory switch 8 (68, 70) by the power-on notice, GS ( H (91), the layout, its request and GS ( P
// are the kit's mobile builder operations (printerkit/mobile/MobileRcmd.h).
class CPtrMobileRcmd : public printerkit::mobile::MobileRcmd<CPtrCommonRcmd> {
public:
    CPtrMobileRcmd(printerkit::CPtrBaseProperty** propertyHolder, MobileFamily family);
    ~CPtrMobileRcmd() override;

    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    MobileFamily Family() const { return m_family; }

    // 36: ESC M by the family's font table, with FS ( A where it goes (always on the multi-font
    // editions, with 0x10006 = 2 on the others); a font outside the table builds nothing (F172 0-2,
    // F472 0-4; the multi-font editions select ESC M 0 instead).
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 67: GS I 0x70 on the F172 families, the service's memory switch 8 request on F472.
    void MakeMemorySwitch8Request(CStringEx& out, LONG p1) override;
    // 74: on the F172 families nothing on plain paper (layout code 48), else FS ( L of the type;
    // on F472 the service's (by CapRecMarkFeed).
    void MakeMarkFeed(CStringEx& out, LONG type, LONG p2) override;

    // 10012 (both F172 families): FS ( L 2 0 0x30 0x30 while 0x4002A has no bit 0x2, CapRecMarkFeed is set and
    // the paper is not plain.
    virtual void MakeMarkPositionRequest(CStringEx& out);
    // 120 (multi-font): FS ( C 3 0 0x3C 0 a then FS ( C 3 0 0x3C 1 b.
    virtual void MakeFontPriority(CStringEx& out, LONG first, LONG second);
    // 121 (multi-font): FS ( C 2 0 0x30 m, m 2 for mode 1, else 1.
    virtual void MakeCharacterEncoding(CStringEx& out, LONG mode);

private:
    bool IsF172() const { return m_family == MobileFamily::F172 || m_family == MobileFamily::F172MultiFont; }
    bool IsMultiFont() const
    {
        return m_family == MobileFamily::F172MultiFont || m_family == MobileFamily::F472MultiFont;
    }

    MobileFamily m_family;
    std::recursive_mutex m_familyLock;
};

// The four families' builders: the mobile builder under each family's name.
class CPtrF172Rcmd : public CPtrMobileRcmd {
public:
    explicit CPtrF172Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrMobileRcmd(holder, MobileFamily::F172) {}
    ~CPtrF172Rcmd() override;
};

class CPtrF172MultiFontRcmd : public CPtrMobileRcmd {
public:
    explicit CPtrF172MultiFontRcmd(printerkit::CPtrBaseProperty** holder)
        : CPtrMobileRcmd(holder, MobileFamily::F172MultiFont)
    {}
    ~CPtrF172MultiFontRcmd() override;
};

class CPtrF472Rcmd : public CPtrMobileRcmd {
public:
    explicit CPtrF472Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrMobileRcmd(holder, MobileFamily::F472) {}
    ~CPtrF472Rcmd() override;
};

class CPtrF472MultiFontRcmd : public CPtrMobileRcmd {
public:
    explicit CPtrF472MultiFontRcmd(printerkit::CPtrBaseProperty** holder)
        : CPtrMobileRcmd(holder, MobileFamily::F472MultiFont)
    {}
    ~CPtrF472MultiFontRcmd() override;
};

}   // namespace posprinter2
