#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrBmpNV.h"

namespace printerkit {

CPtrRegisteredBmpList::CPtrRegisteredBmpList(LONG stations) : m_stations(stations == 1 ? 1 : 2) {}

CPtrRegisteredBmpList::~CPtrRegisteredBmpList() { ClearAll(); }

std::unique_ptr<CPtrBaseBmp>* CPtrRegisteredBmpList::Place(LONG station, LONG number)
{
    if (station < 0 || station >= m_stations || number < 1 || number > kCount) return nullptr;
    return &m_bitmaps[static_cast<size_t>(station)][static_cast<size_t>(number - 1)];
}

CPtrBaseBmp* CPtrRegisteredBmpList::GetBitmap(LONG station, LONG number)
{
    std::unique_ptr<CPtrBaseBmp>* p = Place(station, number);
    return p ? p->get() : nullptr;
}

void CPtrRegisteredBmpList::RemoveBitmap(LONG station, LONG number)
{
    if (std::unique_ptr<CPtrBaseBmp>* p = Place(station, number)) p->reset();
}

void CPtrRegisteredBmpList::StoreBitmap(LONG station, LONG number, CPtrBaseBmp* bitmap)
{
    std::unique_ptr<CPtrBaseBmp> owned(bitmap);
    if (std::unique_ptr<CPtrBaseBmp>* p = Place(station, number)) *p = std::move(owned);
}

LONG CPtrRegisteredBmpList::CheckDownloadArea(LONG station, LONG number, LONG& size)
{
    size = 0;
    for (LONG n = 1; n <= kCount; ++n) {
        CPtrBaseBmp* b = GetBitmap(station, n);
        if (!b || !(b->GetPrintMethod() & kBmpMethodDownload)) continue;
        if (n != number) return 0;
        CStringEx define;
        b->GetDefineData(define);
        size = static_cast<LONG>(define.size()) - 3;
        return 1;
    }
    return 1;
}

void CPtrRegisteredBmpList::RemoveNVBitmaps(LONG key)
{
    for (auto& station : m_bitmaps)
        for (auto& b : station) {
            if (!b || !(b->GetPrintMethod() & kBmpMethodNv)) continue;
            auto* nv = dynamic_cast<CPtrBaseBmpNV*>(b.get());
            if (key == -1 || (nv && nv->GetKey() == key)) b.reset();
        }
}

bool CPtrRegisteredBmpList::RegisterBitmap(LONG station, LONG number, CPtrBaseBmp* bitmap)
{
    if (!Place(station, number)) return false;
    StoreBitmap(station, number, bitmap);
    return true;
}

LONG CPtrRegisteredBmpList::GetDownloadedBitmapSize(LONG station, LONG number, LONG& size)
{
    size = 0;
    if (station < 0 || station >= m_stations) return 0;
    return CheckDownloadArea(station, number, size);
}

void CPtrRegisteredBmpList::ClearAll()
{
    for (LONG s = 0; s <= 1; ++s)
        for (LONG n = 1; n <= kCount; ++n) RemoveBitmap(s, n);
}

}   // namespace printerkit
