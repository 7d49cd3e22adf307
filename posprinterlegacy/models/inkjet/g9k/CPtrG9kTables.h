// The station stores of the inkjet slip printers QV-G9222, QV-G9333, QV-G9666 and QV-G9888: the
// receipt, the slip's front side and (QV-G9222, QV-G9333) its back side. Each model's table is its
// base's with some values changed (CPtrG9kTables.cpp). Beside the common store every class keeps
// the two font size types (0 standard, 1 increased: the cells of the font size table and the line
// chars lists of each type); the receipt its page length per paper record; the QV-G9333 classes
// their page lengths by print width mode; the QV-G9666 and QV-G9888 classes the OCR-B values
// 0x80011 and 0x80012, which only the service reads and writes.
//
// InitValues answers 0, and the model's InitProperties then fails the open, when a list could not
// be stored; nothing is thrown.
#pragma once

#include "posprinterlegacy/output/CPtrStCommonProperty.h"

#include <array>
#include <string>

namespace posprinterlegacy {

// The station values of this service by the names the device key's "Custom" group uses.
namespace g9kid {
constexpr LONG DpiX = 0x40000, DpiY = 0x40001, BasePitchX = 0x40002, BasePitchY = 0x40003;
constexpr LONG LineWidthMax = 0x40004, LfMin = 0x40005, LfMax = 0x40006, LfDpi = 0x40007;
constexpr LONG UnderlineMax = 0x40008, ReverseFeedMax = 0x40009, ReverseVideo = 0x4000A, Shade = 0x4000B;
constexpr LONG Barcode = 0x4000C, PageMax = 0x4000D, Bitmap = 0x4000E;
constexpr LONG BmpDownloadX = 0x4000F, BmpDownloadY = 0x40010, BmpDownloadXY = 0x40011;
constexpr LONG BmpRasterX = 0x40012, BmpRasterY = 0x40013, BmpRasterColorX = 0x40014, BmpRasterColorY = 0x40015;
constexpr LONG BmpVariableX = 0x40016, BmpVariableY = 0x40017;
constexpr LONG BmpQualityDpiX = 0x40018, BmpQualityDpiY = 0x40019, BmpSpeedDpiX = 0x4001A, BmpSpeedDpiY = 0x4001B;
constexpr LONG DBmpQualityDpiX = 0x4001C, DBmpQualityDpiY = 0x4001D, DBmpSpeedDpiX = 0x4001E, DBmpSpeedDpiY = 0x4001F;
constexpr LONG Head = 0x40020, Cutter = 0x40021, HeadToCutter = 0x40022, StampToCutter = 0x40023;
constexpr LONG BaseLine = 0x40024, Paper = 0x40025, ValidationPrintLen = 0x40026, Else = 0x40027;
constexpr LONG PageAreaX = 0x4002E, PageAreaY = 0x4002F;
constexpr LONG OcrbWanted = 0x80011;   // the OCR-B typeface asked for the next output
constexpr LONG OcrbActive = 0x80012;   // the OCR-B typeface the printer was last set to
constexpr LONG kInkjetPaper = 4;       // Paper: the inkjet path with cartridges
}   // namespace g9kid

// The cells of the two font size types: font A width, height, font B width, height, each for type
// 0 and type 1.
struct FontSizeTable {
    LONG aWidth[2], aHeight[2], bWidth[2], bHeight[2];
};

// What every station of the family adds: the font size types.
class CPtrG9kStation : public CPtrStCommonProperty {
public:
    using CPtrStCommonProperty::CPtrStCommonProperty;

    // Type 0 or 1: both cells and the line chars lists of that type, LineChars and the derived
    // values again; 1. Any other type changes nothing: 0.
    virtual LONG SetFontSizeType(LONG type) = 0;
    // 0 when the last InitValues could not store a list.
    bool ValuesStored() const { return m_valuesStored; }

protected:
    // Applies a table, false when a list could not be stored.
    bool ApplyStationTable(const Table& table);
    // Both cells of a type; false when the station has fewer than two.
    bool ApplyFontSize(LONG type);
    // LineChars from the list at the current font, then the derived values.
    void RefreshLines();

    FontSizeTable m_fontSizes{};
    bool m_valuesStored = true;
};

// ---- the receipt

class CPtrG9kStReceiptProperty : public CPtrG9kStation {
public:
    explicit CPtrG9kStReceiptProperty(LONG station = 0) : CPtrG9kStation(station) {}

    LONG InitValues() override;
    // A record above 9 or without dots: 106. The record of the present width: 0, nothing changes.
    LONG SelectPaper(LONG index) override;
    LONG SetFontSizeType(LONG type) override;

    LONG PageLength(int record) const { return m_pageLength[static_cast<size_t>(record)]; }

protected:
    LONG LoadReceipt(const Table& table);
    // The page length a paper selection takes for a record.
    virtual LONG PageLengthFor(int record) const { return PageLength(record); }

    std::array<std::array<std::u16string, kPaperRecords>, 2> m_typeLists;
    std::array<LONG, kPaperRecords> m_pageLength{};
};

class CPtrG9333StReceiptProperty : public CPtrG9kStReceiptProperty {
public:
    using CPtrG9kStReceiptProperty::CPtrG9kStReceiptProperty;
    LONG InitValues() override;
    // Mode 1 the narrow page lengths, 2 and 3 the wide ones, for the paper of the present width.
    virtual LONG SetPrintWidthMode(LONG mode);

protected:
    // The page length of the width mode last applied: a paper chosen later keeps the mode.
    LONG PageLengthFor(int record) const override;

    std::array<LONG, kPaperRecords> m_widePageLength{};
    LONG m_widthMode = 1;
};

// ---- the slip's faces

class CPtrG9kStSlipProperty : public CPtrG9kStation {
public:
    explicit CPtrG9kStSlipProperty(LONG station = 1) : CPtrG9kStation(station) {}
    LONG InitValues() override;
    LONG SetFontSizeType(LONG type) override;

protected:
    LONG LoadSlip(const Table& table, const char16_t* const lists[2]);

    std::array<std::u16string, 2> m_typeLists;
};

class CPtrG9kStSlipRevProperty : public CPtrG9kStSlipProperty {
public:
    using CPtrG9kStSlipProperty::CPtrG9kStSlipProperty;
    LONG InitValues() override;
};

class CPtrG9333StSlipProperty : public CPtrG9kStSlipProperty {
public:
    using CPtrG9kStSlipProperty::CPtrG9kStSlipProperty;
    LONG InitValues() override;
    // 0 without wide page lengths; else mode 1 the narrow, 2 and 3 the wide page length.
    virtual LONG SetPrintWidthMode(LONG mode);

protected:
    LONG m_narrowPageLength = 0, m_widePageLength = 0;
};

class CPtrG9333StSlipRevProperty : public CPtrG9kStSlipRevProperty {
public:
    using CPtrG9kStSlipRevProperty::CPtrG9kStSlipRevProperty;
    LONG InitValues() override;
};

// The OCR-B values of the QV-G9666 and QV-G9888 stations: answered and written with the raw flag
// only (an application read gets 0, its write 106 with extended 0).
template <class Base> class CPtrOcrbStation : public Base {
public:
    using Base::Base;
    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;

private:
    LONG m_wanted = 0, m_active = 0;
};

class CPtrG9666StReceiptProperty : public CPtrOcrbStation<CPtrG9kStReceiptProperty> {
public:
    using CPtrOcrbStation::CPtrOcrbStation;
};

class CPtrG9666StSlipProperty : public CPtrOcrbStation<CPtrG9kStSlipProperty> {
public:
    using CPtrOcrbStation::CPtrOcrbStation;
    LONG InitValues() override;
};

class CPtrG9888StReceiptProperty : public CPtrOcrbStation<CPtrG9333StReceiptProperty> {
public:
    using CPtrOcrbStation::CPtrOcrbStation;
};

class CPtrG9888StSlipProperty : public CPtrOcrbStation<CPtrG9333StSlipProperty> {
public:
    using CPtrOcrbStation::CPtrOcrbStation;
    LONG InitValues() override;
};

}   // namespace posprinterlegacy
