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

#include "posprinterlegacy/models/inkjet/g9k/G9kIds.h"
#include "posprinterlegacy/output/CPtrStCommonProperty.h"

#include <array>
#include <string>

namespace posprinterlegacy {

// Head: the inkjet path with cartridges.
constexpr LONG kInkjetHead = 4;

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
