#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"

#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter2 {

namespace compact = printerkit::compact;
namespace pid = printerkit::pid;

namespace {

constexpr LONG kDevice = -1;
// The family's two fonts; the second takes the double-byte font under this character set.
constexpr LONG kC467Fonts = 2;
constexpr LONG kC467DoubleByteSet = 949;

}   // namespace

CPtrC467MultiFontRcmd::~CPtrC467MultiFontRcmd() = default;

void CPtrC467MultiFontRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    compact::MultiFontSelect(
        out, font, kC467Fonts,
        P(pid::OnePassThai, kDevice) == 1 ? compact::FontCodes::Coded : compact::FontCodes::Numbered,
        P(pid::CharacterSet, kDevice) == kC467DoubleByteSet ? compact::DoubleByteSet::Yes : compact::DoubleByteSet::No);
}

}   // namespace posprinter2
