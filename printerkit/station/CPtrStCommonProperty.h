// The property store of one print station (receipt 0, slip 1, journal 2): the station-dependent
// OPOS values, the maker's station values 0x40000 + k and the run-time values 0x80000 + k, the
// station's lists and texts, its ten paper records and its font cells. Lengths are held in dots;
// only application gets and sets convert them to and from the MapMode.
//
// The store has no lock: the device property object holds its own around every call it forwards.
// Each font cell guards its metrics itself.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/station/CPtrFont.h"

#include <memory>
#include <string>
#include <vector>

namespace printerkit {

// The face of a station store the kit exports (copyable, as its copies are): the store's first
// operations, in the order of CPtrStCommonProperty's.
class PRINTERKIT_EXPORT CPtrStBaseProperty {
public:
    CPtrStBaseProperty();
    CPtrStBaseProperty(const CPtrStBaseProperty&);
    CPtrStBaseProperty& operator=(const CPtrStBaseProperty&);
    virtual ~CPtrStBaseProperty();
    virtual LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) = 0;
    virtual LONG GetPropertyString(LONG id, std::u16string* text, LONG raw, LONG mapMode) = 0;
    virtual LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) = 0;
    virtual LONG SetPropertyString(LONG id, const std::u16string& text, LONG* extended, LONG internal,
                                   LONG mapMode) = 0;
    virtual LONG Initialise(const std::u16string& deviceName) = 0;
    virtual LONG UpdateDerivedValues() = 0;
    virtual LONG LoadCustomValues(const std::u16string& deviceName) = 0;
    virtual LONG SetupExFonts(const std::u16string& deviceName, LONG count) = 0;
    virtual LONG IsExFontCodePage(LONG codePage) = 0;
    virtual LONG MapExFontCharacterSet(LONG characterSet) = 0;
    virtual std::u16string MakeCharacterSetList(const std::u16string& codePages) = 0;
    virtual LONG GetFontCodePage() = 0;
    virtual LONG HasRegisteredFonts() = 0;
    virtual LONG SelectEndorseFont(LONG on, LONG* extended) = 0;
};

class CPtrStCommonProperty : public CPtrStBaseProperty {
public:
    // One paper the station can be set to: record 0 the table's default paper.
    struct PaperRecord {
        double millimetres = 0.0;
        LONG dots = 0;   // 0: an empty record
        std::u16string lineCharsList;
    };
    // A registered font of the device key: the seven values in their reading order.
    struct ExFont {
        LONG width = 0, height = 0, baseLine = 0, lineFeed = 0, registered = 0, codePage = -1, station = 0;
    };
    static constexpr int kPaperRecords = 10;
    static constexpr LONG kMakerValues = 0x36;
    static constexpr LONG kRuntimeValues = 0x14;

    explicit CPtrStCommonProperty(LONG station);
    ~CPtrStCommonProperty() override;
    CPtrStCommonProperty(const CPtrStCommonProperty&) = delete;
    CPtrStCommonProperty& operator=(const CPtrStCommonProperty&) = delete;

    LONG GetPropertyNumber(LONG id, LONG* value, LONG raw, LONG mapMode) override;
    LONG GetPropertyString(LONG id, std::u16string* text, LONG raw, LONG mapMode) override;
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override;
    LONG SetPropertyString(LONG id, const std::u16string& text, LONG* extended, LONG internal,
                          LONG mapMode) override;
    LONG Initialise(const std::u16string& deviceName) override;
    LONG UpdateDerivedValues() override;
    LONG LoadCustomValues(const std::u16string& deviceName) override;
    LONG SetupExFonts(const std::u16string& deviceName, LONG count) override;
    LONG IsExFontCodePage(LONG codePage) override;
    LONG MapExFontCharacterSet(LONG characterSet) override;
    std::u16string MakeCharacterSetList(const std::u16string& codePages) override;
    LONG GetFontCodePage() override;
    LONG HasRegisteredFonts() override;
    LONG SelectEndorseFont(LONG on, LONG* extended) override;
    virtual LONG InitValues();
    virtual LONG GetFontMetric(LONG id);
    virtual void SetAllFontsMetric(LONG id, DWORD packed);
    virtual void SetFontMetric(LONG id, LONG value);
    virtual LONG SetLetterQuality(LONG value, LONG* extended, LONG raw);
    virtual LONG SetLineChars(LONG value, LONG* extended, LONG raw);
    virtual LONG SetLineHeight(LONG value, LONG* extended, LONG raw, LONG mapMode);
    virtual LONG SetLineSpacing(LONG value, LONG* extended, LONG raw, LONG mapMode);
    virtual LONG SetCurrentCartridge(LONG value, LONG* extended, LONG raw);
    virtual LONG SelectPaper(LONG index);
    virtual void UpdateLineHeight();
    virtual void UpdateLinesToPaperCut();
    virtual void UpdateSidewaysMaxChars();
    virtual void UpdateSidewaysMaxLines();
    virtual LONG UpdateSlpMaxLines();
    virtual void ApplyFontChange();
    virtual void KeepSpacingAboveHeight();
    virtual void ApplySpacingChange();
    virtual void InitExtraValues();
    virtual void ApplyCapabilityBits(DWORD mask);
    virtual std::u16string GetPageModeArea(LONG mapMode);
    virtual LONG SetPageModePrintArea(const std::u16string& text, LONG* extended, LONG raw, LONG mapMode);
    virtual std::u16string GetPageModePrintArea(LONG mapMode);
    virtual LONG SetPageModeHorizontalPosition(LONG value, LONG* extended, LONG raw, LONG mapMode);
    virtual LONG SetPageModePrintDirection(LONG value, LONG* extended);
    virtual LONG SetPageModeVerticalPosition(LONG value, LONG* extended, LONG raw, LONG mapMode);
    virtual LONG SelectPageArea(LONG index);
    virtual void RebuildFontList();
    virtual LONG LoadExFonts(const std::u16string& deviceName, LONG count);
    virtual LONG ParseValueList(const std::u16string& text, std::vector<LONG>* values);
    virtual void FreeValueList(std::vector<LONG>* values);
    virtual LONG IsForThisStation(LONG stationMask);
    virtual LONG IsValidExFont(const ExFont& font);
    virtual void ClearExFontRecord(ExFont* font);
    virtual LONG RegisteredKindToFontKind(LONG kind);
    virtual void CopyExFontToMetrics(const ExFont& font, FontCell* single, FontCell* dual);
    virtual LONG SelectPaperByFonts(LONG index);
    virtual LONG GetDefaultFontMetric(LONG id);
    virtual void LoadSlipRotateFont(const std::u16string& deviceName);
    virtual void LoadEndorseFonts(const std::u16string& deviceName);
    virtual LONG SetNormalFonts();
    virtual LONG SetEndorseFonts();

    // LineWidth / A CellWidth of every cell, joined by commas.
    std::u16string MakeLineCharsList();

    LONG StationCode() const { return m_station; }
    bool Initialised() const { return m_initialised; }
    size_t FontCount() const { return m_fonts.size(); }
    // The font cell at a position of FontList (null past its end), and the two default cells.
    const CPtrFont* Font(size_t index) const
    {
        return index < m_fonts.size() ? m_fonts[index].get() : nullptr;
    }
    const CPtrFont* DefaultFont() const { return m_defaultFont.get(); }
    const CPtrFont* DefaultFont2() const { return m_defaultFont2.get(); }
    const PaperRecord& Paper(int index) const { return m_papers[index]; }
    // The registered fonts kept; -1 when they could not be read.
    LONG ExFontCount() const { return m_exFontCount; }

    // A station's table of initial values: numbers by id (OPOS, maker, run-time and the single
    // ids), the lists by their string ids, the font cells and the paper records.
    struct NumberRow {
        LONG id;
        LONG value;
    };
    struct TextRow {
        LONG id;
        std::u16string text;
    };
    struct CellRow {
        FontCell single;
        FontCell dual;
    };
    struct PaperRow {
        int index;
        double millimetres;
        LONG dots;
        std::u16string lineCharsList;
    };
    struct Table {
        std::vector<CellRow> cells;
        std::vector<NumberRow> numbers;
        std::vector<TextRow> texts;
        std::vector<PaperRow> papers;
    };

protected:
    enum class CustomRequired { No, Yes };
    enum class MetricsTo { EveryFont, CurrentFont };
    // The station's overrides of the device key (the "Rec" values LoadCustomValues reads): only
    // while its DWORD "Custom" is non-zero when that is required; each font metric to the current
    // font (SetFontMetric) or to every font (SetAllFontsMetric). 0 when the key does not open (or
    // "Custom" is required and not set), else 1.
    LONG LoadStationOverrides(const std::u16string& deviceName, CustomRequired customNeeded,
                              MetricsTo metrics);
    // A full table: appends its cells to FontList (the default cells copy the first one when they
    // are missing), sets Initialised and assigns every value. FontList is emptied first, so a
    // table applied again gives the same cells.
    void ApplyTable(const Table& table);
    // An adjustment after a table: assigns the numbers, texts and paper records of the rows and
    // leaves FontList as it is (the rows' cells are not read).
    void ApplyValues(const Table& rows);
    // Stores a value by id as it stands: no check, no paper selection, no derived values.
    void AssignNumber(LONG id, LONG value);
    void AssignString(LONG id, const std::u16string& text);
    LONG Number(LONG id) const;
    // Replaces every font cell and both default cells.
    void ReplaceFonts(const std::vector<CellRow>& cells, const CellRow& defaultCell);
    // The LineCharsList entry at an index, -1 past its end.
    LONG LineCharsEntry(LONG index) const;
    LONG CurrentFontKind() const;
    LONG FontIndexOfKind(LONG kind, LONG fallback) const;
    void ClearFonts();
    void AppendFont(const FontCell& single, const FontCell& dual);
    // The cell at a position of FontList for a change of its metrics (null past its end).
    CPtrFont* MutableFont(size_t index) { return index < m_fonts.size() ? m_fonts[index].get() : nullptr; }
    // Puts a cell at a position of FontList (at its end when the position is past it).
    void InsertFont(size_t index, const FontCell& single, const FontCell& dual);
    // The characters-per-line rule of the stations whose list entries belong to font kinds: the
    // first entry of at least the value, and the first cell of the entry's position as its kind.
    LONG SetLineCharsByKind(LONG value, LONG* extended, LONG raw);
    // The line-height rule of those stations: raw stores the height; else (the station present) a
    // height other than the current font's picks the first cell of the same kind magnitude with
    // that height (the kinds k and -k are one font at two heights); no such cell changes nothing.
    LONG SetLineHeightByKind(LONG value, LONG* extended, LONG raw, LONG mapMode);
    // The steps of a paper selection around the line width and list; fonts are the caller's.
    bool PaperSelectable(LONG index) const;
    void TakePaperWidth(LONG index);
    void FinishPaperSelection();
    // A paper record taken whole: its width, its list and the entry at the font index as LineChars,
    // the sideways values and the page area (the families that choose their fonts first).
    void TakePaperRecord(LONG index);
    // LineChars again at the font index (the list's entry there) through SetLineChars with raw
    // set, after the fonts changed; its result.
    LONG ReapplyLineChars();
    LONG& Maker(LONG id) { return m_maker[id - 0x40000]; }
    LONG& Runtime(LONG id) { return m_runtime[id - 0x80000]; }
    LONG Maker(LONG id) const { return m_maker[id - 0x40000]; }
    LONG Runtime(LONG id) const { return m_runtime[id - 0x80000]; }
    std::u16string& LineCharsList() { return m_lineCharsList; }

public:
    // The OPOS values of the station, one slot each, and the table that maps their ids to them.
    enum Slot : int;
    struct OposRow;

private:
    static const OposRow* oposRow(LONG id);
    LONG& slot(int s) { return m_opos[s]; }
    LONG slot(int s) const { return m_opos[s]; }
    const CPtrFont* currentFont() const;
    LONG toUnits(LONG dots, LONG mapMode, LONG dpi) const;
    LONG sideDpiX() const;
    LONG sideDpiY() const;
    static std::u16string formatNumbers(const std::vector<LONG>& values);
    std::u16string paperText(int index) const;

    LONG m_station;
    LONG m_opos[48] = {};
    LONG m_maker[kMakerValues] = {};
    LONG m_runtime[kRuntimeValues] = {};
    std::u16string m_lineCharsList;
    std::u16string m_barCodeRotationList;
    std::u16string m_bitmapRotationList;
    std::u16string m_lengthStepList;
    std::u16string m_fontSizeList;
    std::u16string m_paperLayoutList;
    std::u16string m_givenCharacterSets;   // the code-page list last given to MakeCharacterSetList
    std::u16string m_madeCharacterSets;    // and the list it made of it
    PaperRecord m_papers[kPaperRecords];
    std::vector<std::unique_ptr<CPtrFont>> m_fonts;
    std::unique_ptr<CPtrFont> m_defaultFont;
    std::unique_ptr<CPtrFont> m_defaultFont2;
    std::vector<ExFont> m_exFonts;
    LONG m_exFontCount = 0;
    bool m_initialised = false;
    LONG m_slipRotateFont = 0;     // 66558
    LONG m_endorseMultiFont = 0;   // 66559
    LONG m_rotateFontIndex = 0;    // 132078
    LONG m_endorseFont = 0;        // 263203
    LONG m_value263204 = 0;
};

}   // namespace printerkit
