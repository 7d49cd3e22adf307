#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace posprinter {

namespace {

constexpr LONG kDoubleByteSets = 11;
constexpr LONG kGb18030CodePage = 936;
constexpr LONG kHiddenKind = 2;

}   // namespace

CPtrC463MltRotate::CPtrC463MltRotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                     CPtrText** textHolder)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder)
{
    // The text part's ruled line follows the characters through ComposeLine; the block's own
    // merger would draw a line of no characters.
    m_mergesRuledLines = false;
}

CPtrC463MltRotate::~CPtrC463MltRotate() = default;

void CPtrC463MltRotate::AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    CPtrRotate::AddLine(code, number, attr, codeData);
}

void CPtrC463MltRotate::LayoutText(ByteSpan run, PtrTextAttributes& attr) { AddMultiByteRotatedText(run, attr); }

void CPtrC463MltRotate::CountText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrText* text = Text();
    if (!text || run.empty()) return;
    PTR_DATA_INFO info{m_station, -2, m_rotation, txf::NothingYet, 0, 0, 0, 0};
    CStringEx scratch;
    text->ComposeLine(run, scratch, info, attr);
}

void CPtrC463MltRotate::AddMultiByteRotatedText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrText* text = Text();
    if (run.empty() || !text || !m_propertyHolder || !*m_propertyHolder) return;
    CPtrBaseProperty* store = *m_propertyHolder;
    const LONG ascent = P(stid::BaseLine), spacing = P(pid::LineSpacing);
    const bool half = P(stid::HalfLineHeight) != 0;
    const bool sets = DeviceValue(pid::CapCharacterSet) == kDoubleByteSets;
    const bool gb18030 =
        sets && DeviceValue(pid::CharacterSet) == kGb18030CodePage && DeviceValue(pid::Gb18030) == 1;
    const LONG pageMax = P(stid::PageMax);
    const LONG dw = P(stid::FontDualCellWidth), dk = P(stid::FontDualCharType),
               dh = P(stid::FontDualCellHeight);
    LONG sw = P(stid::FontCellWidth), sk = P(stid::FontCharType), sh = P(stid::FontCellHeight);
    if (sk == kHiddenKind) {
        // A kind-2 font is measured as the station prints one character a line.
        const LONG chars = P(stid::LineChars);
        store->SetPropertyNumber(stid::LineChars, 1, m_station, 1);
        sk = P(stid::FontCharType);
        sw = P(stid::FontCellWidth);
        sh = P(stid::FontCellHeight);
        store->SetPropertyNumber(stid::LineChars, chars, m_station, 1);
    }
    const LONG hscale = std::max<LONG>(attr.Width, 1), vscale = std::max<LONG>(attr.Height, 1);
    const auto descentOf = [ascent](LONG height) { return height < ascent ? 1 : height - ascent; };
    size_t pending = 0;   // start of the bytes not yet in the block
    const auto putPending = [&](size_t end) {
        m_block.insert(m_block.end(), run.begin() + static_cast<std::ptrdiff_t>(pending),
                       run.begin() + static_cast<std::ptrdiff_t>(end));
        pending = end;
    };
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
        const LONG width = multi ? dw : sw;
        const LONG kind = multi ? dk : sk;
        LONG height = multi ? dh : sh;
        if (half) height /= 2;
        if (kind == kHiddenKind) {
            putPending(i);
            pending = i + bytes;
            i += bytes;
            continue;
        }
        if (pageMax < hscale * width + m_lineExtent) {
            putPending(i);
            EndLine(spacing + DescentTerm());
            ClearLineValues();
            m_lineHasContent = 0;
            m_lineHasChars = 0;
        }
        if (m_lineHeight == 0) {
            m_lineHeight = height;
            m_lineDescent = descentOf(height);
            m_lineVScale = 1;
        }
        if (m_lineHeight < height * vscale) {
            // The feed in front of the line grows; before the page's first line end it goes in
            // front of the block.
            const LONG raise = m_preFeedPlace > 0 ? (vscale - 1) * (height - m_lineDescent)
                                                  : (vscale - 1) * std::min(height, ascent);
            WritePreFeed(raise);
            m_lineHeight = height * vscale;
            m_lineDescent = descentOf(height);
            m_lineVScale = vscale;
        }
        m_lineExtent += hscale * width;
        m_lineHasContent = 1;
        m_lineHasChars = 1;
        m_longest = std::max(m_longest, m_lineExtent);
        i += bytes;
    }
    putPending(run.size());
    CountText(run, attr);
}

// ---- C464 (and the C38 and C382 families)

CPtrC464MltRotate::CPtrC464MltRotate(LONG station, CPtrBaseProperty** propertyHolder,
                                     CPtrCommonRcmd** rcmdHolder, CPtrText** textHolder)
    : CPtrC463MltRotate(station, propertyHolder, rcmdHolder, textHolder)
{
}

CPtrC464MltRotate::~CPtrC464MltRotate() = default;
CPtrC38MltRotate::~CPtrC38MltRotate() = default;
CPtrC382MltRotate::~CPtrC382MltRotate() = default;

void CPtrC464MltRotate::SetRotation(LONG rotation)
{
    CPtrRotate::SetRotation(rotation);
    // Also for the same rotation: a new page starts without Thai text.
    m_blockCharacterSet = -1;
    m_thaiAscentMax = 0;
    m_thaiGap = 0;
}

void CPtrC464MltRotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (m_thai->IsActive()) return LayoutThaiText(run, attr);
    if (DeviceValue(pid::OnePassThai) == 1) return LayoutMultilingualText(run, attr);
    AddMultiByteRotatedText(run, attr);
}

void CPtrC464MltRotate::LayoutThaiText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrRotate::LayoutThaiText(run, attr);
    CountConverted(run, attr);
}

void CPtrC464MltRotate::LayoutMultilingualText(ByteSpan run, PtrTextAttributes& attr)
{
    CPtrRotate::LayoutMultilingualText(run, attr);
    CountConverted(run, attr);
}

void CPtrC464MltRotate::CountConverted(ByteSpan run, PtrTextAttributes& attr)
{
    CStringEx converted;
    if (run.empty() || m_converter.Convert(run.data(), run.size(), converted) != 0) return;
    CountText(ByteSpan(converted.data(), converted.size()), attr);
}

void CPtrC464MltRotate::AddLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    AddThaiLine(code, number, attr, codeData);
}

void CPtrC464MltRotate::AddThaiLine(LONG code, LONG number, PtrTextAttributes& attr, ByteSpan codeData)
{
    CPtrRotate::AddLine(code, number, attr, codeData);
}

LONG CPtrC464MltRotate::Flush(CStringEx& out) { return CPtrRotate::Flush(out); }

LONG CPtrC464MltRotate::FlushThai(CStringEx& out) { return CPtrRotate::FlushThai(out); }

}   // namespace posprinter
