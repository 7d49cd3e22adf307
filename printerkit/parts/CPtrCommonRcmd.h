// The command builder: the printer's command bytes by command id (0 to 139), for the printer at
// hand. Every build reads the capabilities it needs from the property store at that moment, so one
// builder serves every model; model builders replace single operations. Empty bytes mean the
// printer, the station or the arguments do not allow the command.
//
// Arguments: s is the station index (0 receipt, 1 slip, 2 journal), p1..p5 signed numbers, -1 for
// an argument a command does not use. Builder operations replace the output's contents.
#pragma once

#include "platform/base/RecursiveMutex.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"

#include <mutex>

namespace printerkit {

// Turns a command id and a few signed numbers into printer command bytes. Callers ask by id
// through GetCommand, or call a Make operation directly with an output string of their own. Nearly
// all the Make operations are virtual, so a model builder can replace one and inherit the rest. An
// override has to keep the shared contract: start from an empty output and leave it empty to
// refuse, because a refusal has no other sign. The object's own data is just the pointer to the
// property holder and a lock; no command bytes are kept between calls.
class CPtrCommonRcmd : public CPtrBaseRcmd {
public:
    explicit CPtrCommonRcmd(CPtrBaseProperty** propertyHolder);
    ~CPtrCommonRcmd() override;
    // A copy would point at the same property holder but have a lock of its own, so two copies
    // could not exclude each other.
    CPtrCommonRcmd(const CPtrCommonRcmd&) = delete;
    CPtrCommonRcmd& operator=(const CPtrCommonRcmd&) = delete;

    // The base interface's form: every argument -1.
    CStringEx GetCommand(LONG id, LONG station) override;
    // p1 has no default, so a call with two arguments picks the base form above and a call with
    // three or more picks this one. By the C++ hiding rule, a subclass that overrides just one of
    // the two hides the other unless it adds a using declaration.
    virtual CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                                 LONG p5 = -1);

    // Device setting and status commands.
    virtual void MakeAsbEnable(CStringEx& out, LONG p1);
    // Both arguments are ignored; the status request property alone decides whether the fixed
    // command is built.
    virtual void MakeGsParenBCommand(CStringEx& out, LONG p1, LONG p2);
    // Bar codes and two-dimensional symbols.
    virtual void MakeBarcodeType(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    // p1 is the height and has to fit one byte: 0 or 256 gives an empty output.
    virtual void MakeBarcodeHeight(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeBarcodeWidth(CStringEx& out, LONG s, LONG p1, LONG p2);
    // p1 takes the OPOS text position constants, which are negative: -11, -12 and -13 become 0, 1
    // and 2 in the command.
    virtual void MakeHriPosition(CStringEx& out, LONG s, LONG p1, LONG p2);
    // p1 is the symbology and p2 the number of data bytes the caller will append. The length is
    // written into the header, so p2 has to match the data exactly.
    virtual void MakeSymbolStore(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakeSymbolPrint(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeSymbolSizeRequest(CStringEx& out, LONG s, LONG p1, LONG p2);
    // p1 is the symbology and p3 the level. p2 matters for symbology 201 alone, where it selects
    // one of two scales for p3.
    virtual void MakeSymbolErrorCorrection(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG p4);
    // p1 is the symbology and p2 the size. p3 is read for symbology 510 alone, which gets a second
    // command after the size.
    virtual void MakeSymbolModuleSize(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakePdf417ModuleHeight(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakePdf417Columns(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakePdf417Rows(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakePdf417Options(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakeSymbolModel(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    // p1 is the symbology. A p2 outside 0 to 2 is not refused but selects the byte 0x30.
    virtual void MakeSymbolTypeH(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    // p2 is the data length. Its upper limit is one byte lower than for MakeSymbolStore, because
    // this header counts one more parameter byte.
    virtual void MakeDataBarStore(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakeDataBarPrint(CStringEx& out, LONG s, LONG p1);
    // p1 is the symbology of the linear part, or 201, and p2 the data length. For UPC-E the length
    // also selects the type, so only 6 and 11 are accepted there.
    virtual void MakeCompositeStore(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3);
    virtual void MakeCompositePrint(CStringEx& out, LONG s, LONG p1);
    // Text, feeds and stations.
    virtual void MakeFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG p3);
    virtual void MakeReverseFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG p3);
    virtual void MakeEmphasized(CStringEx& out, LONG s, LONG p1, LONG on, LONG p3, LONG p4, LONG p5);
    virtual void MakeFontSelect(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeUnderline(CStringEx& out, LONG s, LONG p1, LONG p2, LONG thickness, LONG p4, LONG p5);
    virtual void MakeCharacterSize(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG height,
                                   LONG width);
    virtual void MakeRotatedPageBegin(CStringEx& out, LONG s, LONG rotation, LONG length, LONG form);
    virtual void MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG p2);
    virtual void MakeSelectSettingStation(CStringEx& out, LONG s, LONG x);
    virtual void MakeEscCCommand(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeEscFCommand(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeGsSCommand(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeUserSettingCommand(CStringEx& out, LONG p1);
    virtual void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeMemorySwitchSet2(CStringEx& out, LONG p1);
    virtual void MakeCounterPrintMode(CStringEx& out, LONG s, LONG digits, LONG alignment, LONG p3);
    virtual void MakeCounterModeB(CStringEx& out, LONG s, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5);
    virtual void MakeCut(CStringEx& out, LONG percentage, LONG p2);
    // Takes counters 10 to 198, while the reset below takes 10 to 70; a counter that can be read
    // cannot always be reset.
    virtual void MakeMaintenanceCounterRequest(CStringEx& out, LONG counter, LONG p2);
    virtual void MakeMaintenanceCounterReset(CStringEx& out, LONG counter, LONG p2);
    virtual void MakePrintQuality(CStringEx& out, LONG s, LONG on, LONG p2);
    virtual void MakeUpsideDown(CStringEx& out, LONG s, LONG rotation, LONG p2);
    virtual void MakePrinterIdRequest(CStringEx& out, LONG index, LONG p2);
    // Whether processId is sent at all depends on the completion request property: two of its
    // three forms are fixed bytes without an id.
    virtual void MakeProcessIdResponse(CStringEx& out, LONG processId, LONG p2);
    virtual void MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeCharacterSet(CStringEx& out, LONG s, LONG characterSet, LONG p2);
    virtual void MakeInternationalSet(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeGsMCommand(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG p3);
    virtual void MakeDefineDownloadedBitImage(CStringEx& out, LONG s, LONG width, LONG height, LONG p3);
    virtual void MakePrintDownloadedBitImage(CStringEx& out, LONG s, LONG p1, LONG p2);
    // width and height are in dots; the command carries the width in whole bytes, so each row the
    // caller appends must be padded to a full byte.
    virtual void MakeRasterBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG height, LONG p4);
    virtual void MakeVariableBitImage(CStringEx& out, LONG s, LONG p1, LONG width, LONG height, LONG p4);
    virtual void MakePrintNvBitImage(CStringEx& out, LONG s, LONG number, LONG p2, LONG p3);
    virtual void MakeFeedLinesOnStation(CStringEx& out, LONG p1);
    virtual void MakeFormFeed(CStringEx& out, LONG p1);
    virtual void MakePanelButtons(CStringEx& out, LONG enabled, LONG p2);
    virtual void MakeGsParenJCommand(CStringEx& out, LONG p1, LONG p2, LONG p3);
    virtual void MakeGsParenHCommand(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeClearBuffers(CStringEx& out, LONG p1);
    virtual void MakePrintPage(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeSlipSide(CStringEx& out, LONG side, LONG p2);
    virtual void MakeGsParenGTCommand(CStringEx& out, LONG x);
    virtual void MakeGsRPCommand(CStringEx& out, LONG p1);
    virtual void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2);
    virtual void StoreLastStation(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakePrintPosition(CStringEx& out, LONG s, LONG mode, LONG direction, LONG rotation,
                                   LONG value, LONG p5);
    virtual void MakeStoreGraphics(CStringEx& out, LONG s, LONG colour, LONG width, LONG height, LONG p4);
    virtual void MakePrintBufferedGraphics(CStringEx& out, LONG s, LONG p1);
    // key is 1 or 2. Each colour's data needs one extra byte, which the announced size already
    // includes.
    virtual void MakeDefineDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG colours, LONG width,
                                            LONG height, LONG p5);
    virtual void MakePrintDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG p2);
    // A key of -1 deletes all the keys at once; 1 or 2 deletes that one.
    virtual void MakeDeleteDownloadGraphics(CStringEx& out, LONG s, LONG key, LONG p2);
    virtual void MakeGraphicsDensity(CStringEx& out, LONG s, LONG p1, LONG p2);
    // A negative time selects the default; other times are halved on their way into the command.
    virtual void MakeDrawerKick(CStringEx& out, LONG pin, LONG onTime, LONG offTime);
    virtual void MakeGsParenHAtCommand(CStringEx& out, LONG p1, LONG p2);
    virtual void MakePageDirection(CStringEx& out, LONG s, LONG direction);
    virtual void MakeSelectPageMode(CStringEx& out, LONG s, LONG form);
    virtual void MakePageArea(CStringEx& out, LONG s, LONG x, LONG y, LONG width, LONG height);
    virtual void MakeAbsoluteHorizontal(CStringEx& out, LONG s, LONG p1);
    virtual void MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1);
    virtual void MakeEscParenSCommand(CStringEx& out, LONG p1, LONG p2, LONG p3);
    virtual void MakeLineStart(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeNvGraphicsKeyListRequest(CStringEx& out, LONG s, LONG p1);
    // key is a number from 0 to 8836 that is split into two characters, the same numbering as
    // MakeDefineNvGraphics. MakePrintNvGraphics takes its key in another form.
    virtual void MakePrintNvGraphicsKey(CStringEx& out, LONG s, LONG key, LONG p2);
    virtual void MakeDownloadGraphicsFreeRequest(CStringEx& out, LONG s, LONG p1);
    virtual void MakeNvGraphicsFreeRequest(CStringEx& out, LONG s, LONG p1);
    virtual void MakeDefineNvGraphics(CStringEx& out, LONG s, LONG key, LONG colours, LONG width, LONG height,
                                      LONG p5);
    virtual void MakeDeleteNvGraphics(CStringEx& out, LONG s, LONG key, LONG p2);
    // key holds two character codes, one in bits 16 to 23 and one in bits 0 to 7: 0x00410042
    // stands for the codes 0x41 and 0x42. A key number as used by MakeDefineNvGraphics does not
    // work here.
    virtual void MakePrintNvGraphics(CStringEx& out, LONG s, LONG key, LONG p2, LONG p3);
    virtual void MakePrintSpeed(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeCustomValueRequest(CStringEx& out, LONG p1);
    virtual void MakeCustomValueSet(CStringEx& out, LONG p1, LONG p2);
    virtual void MakePrinterInfoRequest(CStringEx& out, LONG p1);
    virtual void MakeCustomValueRequest7(CStringEx& out, LONG p1);
    // duration has to lie within 100 to 60000 or nothing is built, though the command carries just
    // the pattern and the count.
    virtual void MakeBuzzer(CStringEx& out, LONG pattern, LONG count, LONG duration);
    virtual void MakeTestPrint(CStringEx& out, LONG p1);
    virtual void MakePrintMode(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeGsParenZCommand(CStringEx& out, LONG s, LONG p1, LONG p2);
    virtual void MakeCustomValueRequest12(CStringEx& out, LONG p1);
    virtual void MakeAsbEnableEx(CStringEx& out, LONG p1);
    virtual void MakeDleDc4Fn18(CStringEx& out, LONG p1);
    virtual void MakeGsECommand(CStringEx& out, LONG p1);
    virtual void MakeFeedAndCutA(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeAztecOption(CStringEx& out, LONG p1, LONG p2);
    virtual void MakeDataMatrixType(CStringEx& out, LONG p1, LONG p2, LONG p3);

    // This and MakeLineSpacing are not virtual: a subclass can hide them, but a call through this
    // class still runs the version here.
    void MakeReverseFeedLines(CStringEx& out, LONG s, LONG lines, LONG p2);
    void MakeLineSpacing(CStringEx& out, LONG s, LONG amount, LONG axis, LONG p3);

    // Hands out the address of the store pointer rather than the store, so a reader sees whichever
    // store is installed when it looks.
    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    // What a command id builds ("line feed (LF)"); null for an id that builds nothing.
    static const char* CommandName(LONG id);

protected:
    // A read of the property store with the internal flag; 0 without a store.
    LONG P(LONG id, LONG index) const;
    // value in dots to motion units on axis 0 (horizontal) or 1 (vertical); other axes unchanged.
    LONG DotsToMotion(LONG value, LONG axis, LONG s) const;
    // The present stations among journal, receipt and slip.
    int StationCount() const;
    // Whether a station (journal, receipt, slip in that order) has a setting bit in 0x4002A.
    bool AnyStationHasSetting(LONG bit) const;
    // GS I 0x71 (the printer's memory-switch information) while maker value 0x10007 is non-zero;
    // else out is left as it is: the memory-switch request of the compact, standard and label
    // builders.
    void MakeSwitchInfoRequest(CStringEx& out) const;

private:
    // Left incomplete here, so the layout of a table entry can change without touching the users
    // of this header.
    struct Command;
    // Declared without a bound: its size is known only after the definition, so code that walks
    // the table has to stand below that.
    static const Command kCommands[];
    static const Command* findCommand(LONG id);

    // Two levels of pointer: the store behind it may be exchanged or absent, which is why
    // capabilities are read at each build and not cached in the builder.
    CPtrBaseProperty** m_propertyHolder;
    // Recursive, so a thread that already holds it can enter again. The device and graphics
    // builders do not take it themselves.
    plat::RecursiveMutex m_lock;
};

}   // namespace printerkit
