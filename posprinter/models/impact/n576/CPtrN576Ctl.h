// The control classes of the N576 impact family. CPtrN576BCtl is the root; the Ank control serves
// the single-byte B models, the D control the D models, the multilingual (Mlt) controls the "M"
// models and the black-mark (MltBM) controls the "_BM" models. The device names and the classes
// they get are in the family list of posprinter/CPtrFamilyApps.cpp.
//
// The family is the N613 one (../n613/CPtrN613Ctl.h) with these differences: its own part factory
// (the N576 property classes, builders, bitmap creator, port and information parts); PrintBarCode
// takes the family's barcode builders and prints the barcode in letter quality (RecLetterQuality 1
// while its bytes go out, the application's value back afterwards, whatever the output gave);
// DirectIO 1000 sounds a real-time buzzer pattern (DLE DC4 3); the paper width is read into the
// receipt's 0x40004 and never written; VerifyDevice compares no firmware text. The multilingual
// controls read the printer's multi-byte font type at claim and know the "SOUTH ASIA" font, which
// switches the store into single-byte mode.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/CPtrN613Ctl.h"

#include <string>

namespace posprinter {

// Which classes the family's factory makes.
struct N576Kind {
    enum class Variant { B, BAnk, D, BMlt, DMlt, BMltBM, DMltBM };
    Variant variant;
};

class CPtrN576BCtl : public CPtrN613BCtl {
public:
    using CPtrN613BCtl::CPtrN613BCtl;
    ~CPtrN576BCtl() override;

    // 1000 to SoundRealtimeBuzzer, every other command to the common dispatch.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // The common claim-time sequence: notification read and switched on, the paper width read.
    LONG CheckDeviceSettings(LONG* ext) override;
    // The N613 read, the index (also -1) kept as the receipt's 0x40004.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    // OptionPaperIndex has no effect on this family: nothing is sent.
    LONG WritePaperWidth(LONG width, LONG* ext) override;
    // Item 8, the model id, the loaded font (Kanji stores only).
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // The common defaults (not the N613 ones).
    void InitDefaultOptions() override;
    void ApplyDefaultRecLineChars() override;
    void ApplyDefaultRecLineSpacing() override;
    // The common flush: the owed NULs and the buffer clear (109), not the N613 recovery (96).
    LONG FlushPrinterBuffer(LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;

    // DLE DC4 3 0 0 and the three bytes of the pattern: "0" (0x30) or ";" to "?" (0x3B to 0x3F);
    // any other value 114 with 300002, nothing sent.
    virtual LONG SoundRealtimeBuzzer(LONG data, LONG* ext);

    virtual N576Kind Family() const { return {N576Kind::Variant::B}; }

protected:
    // RecLetterQuality 1 around the output (not around a queued job with the journal's copy).
    LONG RouteBarcode(LONG stationIndex, const CStringEx& bytes, const PTR_DATA_INFO& info,
                      const PTR_STATS_INFO& stats, LONG* ext) override;
    // The multilingual controls test the maker and end their verification with the character-set
    // default.
    virtual bool VerifiesMaker() const { return false; }
    virtual bool AppliesCharacterSetDefault() const { return false; }
};

class CPtrN576BAnkCtl : public CPtrN576BCtl {
public:
    using CPtrN576BCtl::CPtrN576BCtl;
    ~CPtrN576BAnkCtl() override;
    N576Kind Family() const override { return {N576Kind::Variant::BAnk}; }
};

class CPtrN576DCtl : public CPtrN576BCtl {
public:
    using CPtrN576BCtl::CPtrN576BCtl;
    ~CPtrN576DCtl() override;
    N576Kind Family() const override { return {N576Kind::Variant::D}; }
};

class CPtrN576BMltCtl : public CPtrN576BCtl {
public:
    using CPtrN576BCtl::CPtrN576BCtl;
    ~CPtrN576BMltCtl() override;

    // Notification read (and switched on), paper width, font type; ext 1 when the switch-on
    // restarted the printer, so that it is initialised again.
    LONG CheckDeviceSettings(LONG* ext) override;
    // The family's font table: "SOUTH ASIA" switches single-byte mode on and keeps the code page.
    void SelectMultilingualCodePage(const std::string& fontName) override;
    // GS I 0x45 on a Kanji store: "_CHINA GB2312" GB mode 0, "_CHINA GB18030" GB mode 1.
    virtual LONG ReadMultilingualFontType(LONG* ext);

    N576Kind Family() const override { return {N576Kind::Variant::BMlt}; }

protected:
    bool VerifiesMaker() const override { return true; }
    bool AppliesCharacterSetDefault() const override { return true; }
};

class CPtrN576DMltCtl : public CPtrN576BMltCtl {
public:
    using CPtrN576BMltCtl::CPtrN576BMltCtl;
    ~CPtrN576DMltCtl() override;
    N576Kind Family() const override { return {N576Kind::Variant::DMlt}; }
};

class CPtrN576BMltBMCtl : public CPtrN576BMltCtl {
public:
    using CPtrN576BMltCtl::CPtrN576BMltCtl;
    ~CPtrN576BMltBMCtl() override;

    // GB18030 mode and 936, whatever OptionMultilingualFont says.
    void OnOpenHook() override;
    // The root's table.
    void SelectMultilingualCodePage(const std::string& fontName) override;

    N576Kind Family() const override { return {N576Kind::Variant::BMltBM}; }

protected:
    bool VerifiesMaker() const override { return false; }
};

class CPtrN576DMltBMCtl : public CPtrN576BMltBMCtl {
public:
    using CPtrN576BMltBMCtl::CPtrN576BMltBMCtl;
    ~CPtrN576DMltBMCtl() override;
    N576Kind Family() const override { return {N576Kind::Variant::DMltBM}; }
};

}   // namespace posprinter
