// The command builders, port parts and information part of the C38 and C382 families. The two
// generations are byte for byte the same here: the C382 classes are the C38 ones under their own
// names.
//
// The builders are the compact families' (the 29-byte setting record with the model byte of
// 0x10001, id 82) with the family's own setting requests: GS I n (id 79) always, GS I q (id 80)
// only while the printer's power-on notification is handled (0x10007), the font selection ESC ! n
// or, with the alternate-font commands (0x10006 2), ESC M n with FS ( A; the multilingual builders
// ESC M n with the alternate fonts 0x61 and 0x62 (0x203EA 1) and custom value 7 (GS ( E 2 0 6 7).
// The port part is the compact families' (the 30 s processing deadline of send report 100, 'U'
// replies as data, 'r' counted in the header-reply kind) with the common 5000 ms lower bound of the
// completion wait, and drops the queued output once when a status message raises one of the
// printer's error items while 0x10004 is 1. The information part reads the five texts GS I 65 to 69.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/parts/CPtrCommonInfo.h"

#include <array>

namespace posprinter {

class CPtrC38Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC38Rcmd() override;

    // 35: font 0 or 1: ESC M n, FS ( A 2 0 0x30 n with the alternate-font commands (0x10006 2),
    // else ESC ! n; any other font nothing.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 79: GS I n, the setting byte with the paper width.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 80: GS I q while 0x10007 is not 0.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 82: the setting record for p1 mm (58 'C', every other width 'B') while 0x10007 is not 0.
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    // 110: the common line start.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;
};

class CPtrC38MltRcmd : public CPtrC38Rcmd {
public:
    using CPtrC38Rcmd::CPtrC38Rcmd;
    ~CPtrC38MltRcmd() override;

    // 35: ESC M n: font 0 gives 0x61 in the alternate-font mode (0x203EA 1), else 0; font 1 0x62,
    // else 1; any other font 0.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 115: GS ( E 2 0 6 7.
    void MakeCustomValueRequest7(CStringEx& out, LONG p1) override;
};

class CPtrC38IO : public CPtrCompactIO {
public:
    CPtrC38IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
              CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
        : CPtrCompactIO(CPtrIO::kCommonSendLimitMinMs, propertyHolder, stateHolder, rcmdHolder, options,
                        events, storeHolder)
    {}
    ~CPtrC38IO() override;

    // The printer's error items a status message may raise, in the order they are read.
    static constexpr std::array<LONG, 5> kErrorItems{10, 11, 0, 1, 3};

    // The common status handling; then, while 0x10004 is 1, the queued output is dropped once when
    // any of kErrorItems was off before the message and is on after it.
    void OnStatusData(const CStringEx& reply) override;

protected:
    // Removes all queued output of the port.
    virtual void DropQueuedOutput();
};

// The C38 port part with the multilingual printer-setting part.
class CPtrC38MltIO : public CPtrC38IO {
public:
    using CPtrC38IO::CPtrC38IO;
    ~CPtrC38MltIO() override;
    CPtrBaseSetting* CreateSetting() override;
};

// Reads the texts GS I 65 to GS I 69 (firmware, maker, printer name, serial number, multi-byte font
// name) as texts 9 to 13; GS I 0x70 is no text of the family and text 14 stays empty.
class CPtrC38Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrC38Info() override;

protected:
    LONG TextCount() const override { return 5; }
};

// The C382 generation's classes: the same bytes and rules.
class CPtrC382Rcmd : public CPtrC38Rcmd {
public:
    using CPtrC38Rcmd::CPtrC38Rcmd;
    ~CPtrC382Rcmd() override;
};
class CPtrC382MltRcmd : public CPtrC38MltRcmd {
public:
    using CPtrC38MltRcmd::CPtrC38MltRcmd;
    ~CPtrC382MltRcmd() override;
};
class CPtrC382IO : public CPtrC38IO {
public:
    using CPtrC38IO::CPtrC38IO;
    ~CPtrC382IO() override;
};
class CPtrC382MltIO : public CPtrC38MltIO {
public:
    using CPtrC38MltIO::CPtrC38MltIO;
    ~CPtrC382MltIO() override;
    CPtrBaseSetting* CreateSetting() override;
};
class CPtrC382Info : public CPtrC38Info {
public:
    using CPtrC38Info::CPtrC38Info;
    ~CPtrC382Info() override;
};

}   // namespace posprinter
