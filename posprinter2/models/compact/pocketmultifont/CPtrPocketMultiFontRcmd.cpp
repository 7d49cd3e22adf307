#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRcmd.h"

namespace posprinter2 {

CPtrPocketMultiFontRcmd::~CPtrPocketMultiFontRcmd() = default;
CPtrPocket2MultiFontRcmd::~CPtrPocket2MultiFontRcmd() = default;
void CPtrPocket2MultiFontRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    SelectFont(PocketFontSelect::Pocket2, out, font);
}

}   // namespace posprinter2
