#include "posprinter/models/standard/common/CPtrMultiBytePageMode.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/standard/common/CPtrC38MltSetting.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kDoubleByteSets = 11;
constexpr LONG kGb18030CodePage = 936;
constexpr LONG kHiddenKind = 2;
constexpr LONG kWideKind = 1;
// The owner code of the page in the text part's ruled-line helper.
constexpr LONG kRuledOwner = 4;

}   // namespace

CPtrC463MltPageMode::CPtrC463MltPageMode(LONG station, CPtrBaseProperty** propertyHolder,
                                         CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder)
    : CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder)
{
}

CPtrC463MltPageMode::~CPtrC463MltPageMode() = default;
CPtrC464MltPageMode::~CPtrC464MltPageMode() = default;
CPtrC38MltPageMode::~CPtrC38MltPageMode() = default;
CPtrC382MltPageMode::~CPtrC382MltPageMode() = default;

void CPtrC463MltPageMode::LayoutText(ByteSpan run, PtrTextAttributes& attr) { AddMultiBytePageText(run, attr); }

void CPtrC463MltPageMode::AddMultiBytePageText(ByteSpan run, PtrTextAttributes& attr)
{
    PlacePageText(run, attr);
}

void CPtrC463MltPageMode::PlacePageText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrText* text = Text();
    if (run.empty() || !text || !m_propertyHolder || !*m_propertyHolder) return;
    CPtrBaseProperty* store = *m_propertyHolder;
    const LONG ascent = P(stid::BaseLine);
    const bool sets = DeviceValue(pid::CapCharacterSet) == kDoubleByteSets;
    const bool gb18030 =
        sets && DeviceValue(pid::CharacterSet) == kGb18030CodePage && DeviceValue(pid::Gb18030) == 1;
    const bool half = P(stid::HalfLineHeight) != 0;
    // 0x8000E: the page counts twice the dots across; a wide font is measured at twice its cell.
    const bool doubled = FsLVariant();
    const LONG dw = P(stid::FontDualCellWidth), dk = P(stid::FontDualCharType),
               dh = P(stid::FontDualCellHeight);
    LONG sw = P(stid::FontCellWidth), sk = P(stid::FontCharType), sh = P(stid::FontCellHeight);
    if (!doubled && sk == kHiddenKind) {
        const LONG chars = P(stid::LineChars);
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        sk = P(stid::FontCharType);
        sw = P(stid::FontCellWidth);
        sh = P(stid::FontCellHeight);
        store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    } else if (doubled && sk == kWideKind) {
        sw *= 2;
        sh *= 2;
    }
    if (!m_lineStarted && m_lineAlignment == -1 && m_lineExtent == 0 && !m_lineHasContent)
        m_lineExtent =
            doubled ? 2 * P(stid::PageModeHorizontalPosition) : P(stid::PageModeHorizontalPosition);
    CPtrRuledLine* ruled = Ruled();
    for (size_t i = 0; i < run.size();) {
        size_t bytes = 1;
        if (gb18030) {
            const LONG tail = text->GetGb18030TrailLength(run, i);
            if (tail == 1 || tail == 3) bytes = static_cast<size_t>(tail) + 1;
        } else if (sets && i + 1 < run.size() && text->IsLeadByte(run[i]) && text->IsTrailByte(run[i + 1])) {
            bytes = 2;
        }
        bytes = std::min(bytes, run.size() - i);
        const bool multi = bytes > 1;
        const LONG kind = multi ? dk : sk;
        LONG height = multi ? dh : sh;
        if (half) height /= 2;
        const ByteSpan character = run.subspan(i, bytes);
        i += bytes;
        if (kind == kHiddenKind && !doubled) continue;
        PlaceCharacter(character, multi ? dw : sw, height, ascent, attr);
        if (ruled)
            ruled->AppendLineCharacters(kRuledOwner, attr.Strike, multi ? 1 : 0, static_cast<LONG>(bytes));
    }
}

// ---- C464 (and the C38 and C382 families)

void CPtrC464MltPageMode::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    AddMultiBytePageText(run, attr);
}

void CPtrC464MltPageMode::PrintThaiPageData(LONG feed) { CPtrPageMode::PrintThaiPageData(feed); }

void CPtrC464MltPageMode::PrintPageData(LONG feed)
{
    if (m_thai->IsActive()) return PrintThaiPageData(feed);
    CPtrPageMode::PrintPageData(feed);
}

CStringEx CPtrC464MltPageMode::BuildVerticalPosition() { return CPtrPageMode::BuildVerticalPosition(); }

// ---- transactions

CPtrC38MltTransaction::~CPtrC38MltTransaction() = default;
CPtrC382MltTransaction::~CPtrC382MltTransaction() = default;

CPtrBaseSetting* CPtrC38MltTransaction::CreateSetting()
{
    return new (std::nothrow) CPtrC38MltSetting(PropertyHolder(), RcmdHolder());
}

CPtrBaseSetting* CPtrC382MltTransaction::CreateSetting()
{
    return new (std::nothrow) CPtrC382MltSetting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinter
