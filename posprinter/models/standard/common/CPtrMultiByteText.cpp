#include "posprinter/models/standard/common/CPtrMultiByteText.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

// The ruled-line owner of the text part.
constexpr LONG kRuledOwner = 2;
constexpr LONG kDoubleByteSets = 11;
constexpr LONG kGb18030CodePage = 936;
constexpr BYTE kFirstPrintable = 0x20;

}   // namespace

CPtrC382Text::~CPtrC382Text() = default;
CPtrC463Text::~CPtrC463Text() = default;
CPtrC464Text::~CPtrC464Text() = default;
CPtrC464MltText::~CPtrC464MltText() = default;
CPtrC38MltText::~CPtrC38MltText() = default;
CPtrC382MltText::~CPtrC382MltText() = default;

template <class Base>
LONG MultiByteTextOf<Base>::DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                                            PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode)
{
    return CPtrText::DispatchControl(code, number, out, info, attr, aux, attached, pageMode);
}

template <class Base>
LONG MultiByteTextOf<Base>::HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                                          PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode,
                                          PtrLineState& line)
{
    return CPtrText::HandleControl(code, number, out, info, attr, aux, attached, pageMode, line);
}

template <class Base>
size_t MultiByteTextOf<Base>::CharacterLength(ByteSpan run, size_t position, bool gb18030, LONG codePage)
{
    if (gb18030) {
        const LONG tail = this->GetGb18030TrailLength(run, position);
        return tail == 1 || tail == 3 ? static_cast<size_t>(tail) + 1 : 1;
    }
    // A lead byte in the last place is a single byte.
    if (codePage != 0 && position + 1 < run.size() && this->IsLeadByteOf(codePage, run[position]) &&
        this->IsTrailByteOf(codePage, run[position + 1]))
        return 2;
    return 1;
}

template <class Base>
LONG MultiByteTextOf<Base>::ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    if (run.empty()) return 0;
    const LONG fontStation = this->FontStation(info);
    size_t runStart = out.size();
    out.insert(out.end(), run.begin(), run.end());
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    // Without the double-byte sets every byte is a single-byte character.
    const bool sets = this->P(pid::CapCharacterSet, -1) == kDoubleByteSets;
    const bool gb18030 = sets && this->P(pid::CharacterSet, -1) == kGb18030CodePage &&
        this->P(pid::Gb18030, -1) == 1;
    const LONG codePage = sets ? this->DoubleByteCodePage() : 0;
    const LONG single = this->GetSingleByteWidth(info, attr);
    const LONG dbl = this->GetDoubleByteWidth(info, attr);
    const bool halve = this->P(stid::FontCharType, fontStation) == 2;
    CPtrRuledLine* ruled = this->m_ruled.get();
    LONG result = 0;
    LONG characters = static_cast<LONG>(run.size());
    CStringEx merged;
    for (size_t i = 0; i < run.size();) {
        const size_t bytes = std::min(CharacterLength(run, i, gb18030, codePage), run.size() - i);
        const bool multi = bytes > 1;
        if (!multi && run[i] < kFirstPrintable) {
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        characters -= static_cast<LONG>(bytes) - 1;
        LONG width = multi ? dbl : single;
        if (ruled->IsActive(kRuledOwner)) {
            if (halve) width /= 2;
            if (this->m_lineWidth < this->m_linePosition + width) {
                merged.clear();
                ruled->MergeLine(kRuledOwner, info, merged);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(runStart + i), merged.begin(), merged.end());
                runStart += merged.size();
                ruled->Restart(kRuledOwner, info.Station);
                this->m_linePosition = width;
            } else {
                this->m_linePosition += width;
            }
            // Outside GB18030 a character is one cell of the helper, double-byte ones included.
            ruled->AppendLineCharacters(kRuledOwner, attr.Strike, multi ? 1 : 0,
                                        gb18030 ? static_cast<LONG>(bytes) : 1);
        }
        if (this->OneLine(info)) this->m_column += width;
        i += bytes;
    }
    this->m_stats.Characters += characters;
    this->m_stats.Content = 1;
    return result;
}

template <class Base>
LONG MultiByteTextOf<Base>::ComposeLineEx(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info,
                                          PtrTextAttributes& attr, PtrLineState& line)
{
    if (run.empty()) return 0;
    if (line.SegmentWidth == 0) line.SegmentStart = static_cast<LONG>(out.size());
    // Measured for the job's own station: the wrapped line never prints on a second one.
    PTR_DATA_INFO own = info;
    own.SecondStation = -2;
    const LONG single = this->GetSingleByteWidth(own, attr);
    const LONG dbl = this->GetDoubleByteWidth(own, attr);
    info.Control &= ~(txf::NothingYet | txf::Fresh);
    // GB18030 by the font alone; the double-byte pairs only with the double-byte sets.
    const bool gb18030 = this->P(pid::CharacterSet, -1) == kGb18030CodePage && this->P(pid::Gb18030, -1) == 1;
    const LONG codePage = this->DoubleByteCodePage();
    CPtrRuledLine* ruled = this->m_ruled.get();
    LONG result = 0;
    LONG characters = static_cast<LONG>(run.size());
    for (size_t i = 0; i < run.size();) {
        const size_t bytes = std::min(CharacterLength(run, i, gb18030, codePage), run.size() - i);
        const bool multi = bytes > 1;
        if (!multi && run[i] < kFirstPrintable) {
            // A control byte never reaches a line the service positions itself.
            result = OPOS_E_ILLEGAL;
            ++i;
            continue;
        }
        characters -= static_cast<LONG>(bytes) - 1;
        const LONG width = multi ? dbl : single;
        if (line.LineWidth < line.SegmentWidth + width) {
            this->FlushJustifiedLine(out, info, line);
            this->Emit(out, cmd::PrintFeed, 0, 1);
            line.SegmentWidth = 0;
            line.SegmentStart = static_cast<LONG>(out.size());
            line.First = 1;
        }
        out.insert(out.end(), run.begin() + static_cast<std::ptrdiff_t>(i),
                   run.begin() + static_cast<std::ptrdiff_t>(i + bytes));
        ruled->AppendLineCharacters(kRuledOwner, attr.Strike, multi ? 1 : 0,
                                    gb18030 ? static_cast<LONG>(bytes) : 1);
        line.SegmentWidth += width;
        i += bytes;
    }
    this->m_stats.Characters += characters;
    this->m_stats.Content = 1;
    return result;
}

template class MultiByteTextOf<CPtrText>;
template class MultiByteTextOf<CPtrC382Text>;

}   // namespace posprinter
