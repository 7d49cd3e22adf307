// The command builders, port parts, information part and part factory of the wide families.
//
// The builders change the common builder's font selection (35), two-colour selection (39), the
// paper-width request and write (79, 81: customized value 3 inside the user setting mode), the
// paper-type write (117: customized value 116 = 1 + 256 * type) and add the memory switch 8
// request (10006); the C132 keeps the common 81, the C13KP adds the full cut (127). The C132 port
// part takes 'r' as the awaited block reply and hands 'U' to the application; the C13KP port part
// drops queued output only on the 8-byte clear-buffer report and consumes 0x33 and 'R' reports.
#pragma once

#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonInfo.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

class CPtrC13Rcmd : public CPtrCommonRcmd {
public:
    explicit CPtrC13Rcmd(CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}
    ~CPtrC13Rcmd() override;

    using CPtrCommonRcmd::GetCommand;
    // The common commands plus 10006 (memory switch 8 request).
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;

    // 35: with the multi-byte command form (0x10006 2) ESC M n, FS ( A 2 0 0x30 n for fonts 0 to
    // 2; otherwise ESC ! 0 or ESC ! 1 for fonts 0 and 1; any other font nothing.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 39: GS ( N 2 0 0x30 0x31 (first colour) or 0x32 (second) on a two-colour station.
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    // 79: GS ( E 2 0 6 3 (customized value 3, the paper width) when a station has the width switch.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 81: customized value 3 := the printer's value of paper index 0 to 2, in the setting mode.
    void MakeMemorySwitchSet(CStringEx& out, LONG index, LONG p2) override;
    // 117: customized value 116 := 1 + 256 * type (0 to 3), in the setting mode.
    void MakeCustomValueSet(CStringEx& out, LONG type, LONG p2) override;
    // 10006: GS ( E 2 0 4 8 when the receipt prints barcodes.
    virtual void MakeMemorySwitch8Request(CStringEx& out, LONG p1);

    // The printer's customized value 3 for a paper index (0 79.5 mm, 1 59.5 mm, 2 57.5 mm); -1 for
    // another index. multiByteForm: 0x10006 is 2.
    static LONG PaperValue(LONG index, bool multiByteForm);

    static constexpr LONG kMemorySwitch8Request = 10006;
};

// The C13 builder without its paper-width write: the common 81.
class CPtrC132Rcmd : public CPtrC13Rcmd {
public:
    using CPtrC13Rcmd::CPtrC13Rcmd;
    ~CPtrC132Rcmd() override;
    void MakeMemorySwitchSet(CStringEx& out, LONG index, LONG p2) override;
};

class CPtrC13KPRcmd : public CPtrC13Rcmd {
public:
    using CPtrC13Rcmd::CPtrC13Rcmd;
    ~CPtrC13KPRcmd() override;

    using CPtrC13Rcmd::GetCommand;
    // The C13 commands plus 127 (full cut).
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    // 127: GS V 0x61 0 for a percentage of 1 to 100 when the receipt's cut flags (0x40026) have
    // bit 0x2; nothing otherwise.
    virtual void MakeFeedFullCut(CStringEx& out, LONG percentage, LONG p2);

    static constexpr LONG kFeedFullCut = 127;
};

class CPtrC132IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrC132IO() override;
    void OnReceiveData(const CStringEx& reply) override;
};

class CPtrC13KPIO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;
    ~CPtrC13KPIO() override;
    void OnReceiveData(const CStringEx& reply) override;

protected:
    // Drops every output the port still holds.
    virtual void DropQueuedOutput();
};

// Reads the texts GS I 65 to GS I 69 (firmware, maker, printer name, serial number, font of
// language) as texts 9 to 13; text 14 stays empty.
class CPtrC132Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrC132Info() override;

protected:
    LONG TextCount() const override { return 5; }
};

// The common parts with the C132's grey-scale gradation.
class CPtrC132InstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrC132InstanceFactory() = default;
    ~CPtrC132InstanceFactory() override;
    CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) override;
    void ReleaseGradationGrayscale(CPtrGradationGrayscale* p) override;
};

}   // namespace posprinter
