#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontStReceiptProperty.h"

#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

#include <iterator>
#include <vector>

namespace posprinter2 {

using namespace printerkit::stid;
using multifont::CellFonts;
using multifont::CodePageCell;
using multifont::CodePageCellRule;
using multifont::kAnyCodePage;
using multifont::kAnyState;
using pocket::FontSet;
using pocket::Table;
namespace tables = printerkit::tables;

namespace {

// Pocket3's table with the cutter command and font index of the multi-font printers.
Table multiFontTable()
{
    Table t = pocket::Pocket3ReceiptTable();
    tables::Set(t, {{Cutter, 34}, {FontIndex, 1}});
    return t;
}

constexpr LONG kq64IIICutter = 52;

// Pocket98's records by the font set each installs: the small set for 1 and 5, the narrow set for
// 2 and 6, the standard set for the others.
constexpr unsigned kPocket98RecordState[] = {
    kAnyState, multifont::kSmallFonts, multifont::kNarrowFonts, kAnyState,
    kAnyState, multifont::kSmallFonts, multifont::kNarrowFonts};

}   // namespace

// ---- PocketMultiFont, q64III, J64

CPtrPocketMultiFontStReceiptProperty::~CPtrPocketMultiFontStReceiptProperty() = default;

const Table& CPtrPocketMultiFontStReceiptProperty::ReceiptTable() const
{
    static const Table t = multiFontTable();
    return t;
}

const CodePageCellRule& CPtrPocketMultiFontStReceiptProperty::CodePageRule() const
{
    static const CodePageCellRule rule = {0, multifont::WideFirstFontCells()};
    return rule;
}

unsigned CPtrPocketMultiFontStReceiptProperty::CodePageCellState() const
{
    return NarrowFontSetInstalled() ? multifont::kNarrowFonts : kAnyState;
}

CPtrq64IIIStReceiptProperty::~CPtrq64IIIStReceiptProperty() = default;

LONG CPtrq64IIIStReceiptProperty::InitValues()
{
    CPtrPocketMultiFontStReceiptProperty::InitValues();
    Table cutter;
    tables::Set(cutter, {{Cutter, kq64IIICutter}});
    ApplyValues(cutter);
    return 1;
}

CPtrJ64StReceiptProperty::~CPtrJ64StReceiptProperty() = default;

// ---- Pocket2MultiFont

CPtrPocket2MultiFontStReceiptProperty::~CPtrPocket2MultiFontStReceiptProperty() = default;

const Table& CPtrPocket2MultiFontStReceiptProperty::ReceiptTable() const
{
    return pocket::Pocket2ReceiptTable();
}

const FontSet& CPtrPocket2MultiFontStReceiptProperty::WideFonts() const
{
    static const FontSet set = pocket::WideFontsOf(pocket::Pocket2ReceiptTable());
    return set;
}

const FontSet& CPtrPocket2MultiFontStReceiptProperty::NarrowFonts() const
{
    static const FontSet set = {{tables::Cell(10, 24, 0), tables::Cell(9, 17, 1)}, 480, 180};
    return set;
}

LONG CPtrPocket2MultiFontStReceiptProperty::DefaultFontIndex(LONG) const { return 0; }

const CodePageCellRule& CPtrPocket2MultiFontStReceiptProperty::CodePageRule() const
{
    static const CodePageCellRule rule = {2,
                                          {
                                              {CellFonts::All, 0, 932, multifont::kNarrowFonts, 20, 24},
                                              {CellFonts::All, 0, kAnyCodePage, kAnyState, 24, 24},
                                          }};
    return rule;
}

// ---- Pocket98MultiFont

CPtrPocket98MultiFontStReceiptProperty::~CPtrPocket98MultiFontStReceiptProperty() = default;

const CodePageCellRule& CPtrPocket98MultiFontStReceiptProperty::CodePageRule() const
{
    static const CodePageCellRule rule = [] {
        CodePageCellRule r = {0, {{CellFonts::Others, 0, 932, multifont::kSmallFonts, 16, 16}}};
        const std::vector<CodePageCell>& shared = multifont::WideFirstFontCells();
        r.cells.insert(r.cells.end(), shared.begin(), shared.end());
        return r;
    }();
    return rule;
}

unsigned CPtrPocket98MultiFontStReceiptProperty::CodePageCellState() const
{
    const LONG record = SelectedRecord();
    if (record < 0 || static_cast<size_t>(record) >= std::size(kPocket98RecordState)) return kAnyState;
    return kPocket98RecordState[record];
}

}   // namespace posprinter2
