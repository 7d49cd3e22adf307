#include "printerkit/factories/BookkeptImages.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

namespace printerkit {

using namespace plat::opos;

namespace {

CPtrBaseBmpNV* nvImage(CPtrNVInfo* info, LONG index)
{
    return info ? dynamic_cast<CPtrBaseBmpNV*>(info->GetImage(index)) : nullptr;
}

}   // namespace

LONG BookkeptImages::NvImageCount() { return m_nvInfo ? m_nvInfo->GetImageCount() : 0; }

LONG BookkeptImages::NvImageKey(LONG index)
{
    CPtrBaseBmpNV* image = nvImage(m_nvInfo, index);
    return image ? image->GetKey() : -1;
}

LONG BookkeptImages::NvImageBytes(LONG index, CStringEx& bytes)
{
    bytes.clear();
    CPtrBaseBmp* image = m_nvInfo ? m_nvInfo->GetImage(index) : nullptr;
    return image ? image->GetDefineData(bytes) : OPOS_E_ILLEGAL;
}

void BookkeptImages::RemoveNvImage(LONG key)
{
    if (m_nvInfo) m_nvInfo->RemoveImages(key);
}

LONG BookkeptImages::BitmapKind(LONG stationIndex, LONG number)
{
    CPtrBaseBmp* b = m_bitmaps ? m_bitmaps->GetBitmap(stationIndex, number) : nullptr;
    return b ? b->GetPrintMethod() : 0;
}

LONG BookkeptImages::BitmapDownloadBytes(LONG stationIndex, LONG number, CStringEx& bytes)
{
    bytes.clear();
    CPtrBaseBmp* b = m_bitmaps ? m_bitmaps->GetBitmap(stationIndex, number) : nullptr;
    if (!b || !(b->GetPrintMethod() & kBmpMethodDownload)) return OPOS_E_ILLEGAL;
    return b->GetDefineData(bytes);
}

}   // namespace printerkit
