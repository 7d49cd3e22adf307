#include "printerkit/parts/CPtrMisc.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

bool isInputMessage(UINT m) { return (m >= 0xA0 && m <= 0x109) || (m >= 0x200 && m <= 0x20E); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a wait on this thread pumps messages at all.
bool pumps(UINT first, UINT last, BOOL dropA, DWORD owner, BOOL dropB)
{
    if (GetCurrentThreadId() != owner) return false;
    return first != 0 || last != 0 || dropA || dropB;
}

}   // namespace

LONG CPtrMisc::StationToIndex(LONG station)
{
    switch (station) {
    case kStationJournal: return kIndexJournal;
    case kStationSlip: return kIndexSlip;
    default: return kIndexReceipt;
    }
}

LONG CPtrMisc::IndexToStation(LONG index, LONG second)
{
    if (second == -2) {
        switch (index) {
        case kIndexReceipt: return kStationReceipt;
        case kIndexSlip: return kStationSlip;
        case kIndexJournal: return kStationJournal;
        default: return -1;
        }
    }
    if (index == kIndexReceipt && second == kIndexJournal) return kStationJournalReceipt;
    if (index == kIndexSlip && second == kIndexJournal) return kStationJournalSlip;
    if (index == kIndexSlip && second == kIndexReceipt) return kStationReceiptSlip;
    return -1;
}

void CPtrMisc::ConvertToText(LONG conversion, const BYTE* bytes, LONG length, std::string& out)
{
    out.clear();
    if (!bytes || length <= 0) return;
    switch (conversion) {
    case 0: out.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)); break;
    case 1:
        for (LONG i = 0; i < length; ++i) {
            out += static_cast<char>(0x30 + (bytes[i] >> 4));
            out += static_cast<char>(0x30 + (bytes[i] & 0x0F));
        }
        break;
    case 2:
        for (LONG i = 0; i < length; ++i) {
            out += static_cast<char>('0' + bytes[i] / 100);
            out += static_cast<char>('0' + bytes[i] / 10 % 10);
            out += static_cast<char>('0' + bytes[i] % 10);
        }
        break;
    default: break;
    }
}

LONG CPtrMisc::ConvertFromText(LONG conversion, const char* text, LONG length, CStringEx& out)
{
    out.Clear();
    if (!text || length < 0) length = 0;
    switch (conversion) {
    case 0: out = CStringEx(text, length); return 0;
    case 1: {
        if (length % 2) return OPOS_E_ILLEGAL;
        out.assign(static_cast<size_t>(length / 2), 0);
        for (LONG i = 0; i < length / 2; ++i) {
            const unsigned char hi = static_cast<unsigned char>(text[2 * i]);
            const unsigned char lo = static_cast<unsigned char>(text[2 * i + 1]);
            if (hi < 0x30 || hi > 0x3F || lo < 0x30 || lo > 0x3F) return OPOS_E_ILLEGAL;
            out[static_cast<size_t>(i)] = static_cast<BYTE>(((hi & 0x0F) << 4) | (lo & 0x0F));
        }
        return 0;
    }
    case 2: {
        if (length % 3) return OPOS_E_ILLEGAL;
        out.assign(static_cast<size_t>(length / 3), 0);
        for (LONG i = 0; i < length / 3; ++i) {
            const char a = text[3 * i], b = text[3 * i + 1], c = text[3 * i + 2];
            const bool ok =
                isDigit(c) && (isDigit(b) || b == ' ') && (a == ' ' || (isDigit(a) && isDigit(b)));
            if (!ok) return OPOS_E_ILLEGAL;
            int v = (isDigit(a) ? (a - '0') * 100 : 0) + (isDigit(b) ? (b - '0') * 10 : 0) + (c - '0');
            if (v > 255) return OPOS_E_ILLEGAL;
            out[static_cast<size_t>(i)] = static_cast<BYTE>(v);
        }
        return 0;
    }
    default: return 0;
    }
}

LONG CPtrMisc::ConvertBstrToData(LONG conversion, BSTR text, CStringEx& out)
{
    const std::string narrow = plat::encode(CP_ACP, plat::com::bstrView(text));
    return ConvertFromText(conversion, narrow.data(), static_cast<LONG>(narrow.size()), out);
}

LONG CPtrMisc::ConvertBstrBytesToData(LONG conversion, BSTR text, CStringEx& out)
{
    return ConvertFromText(conversion, reinterpret_cast<const char*>(text),
                           static_cast<LONG>(SysStringByteLen(text)), out);
}

bool CPtrMisc::ParseBuzzerText(const std::string& text, LONG& count, LONG& interval)
{
    auto number = [](const std::string& s, LONG lo, LONG hi, LONG& value) {
        if (s.empty() || s.size() > 5 ||
            !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        value = std::stol(s);
        return value >= lo && value <= hi;
    };
    const size_t comma = text.find(',');
    return comma != std::string::npos && number(text.substr(0, comma), 1, 255, count) &&
        number(text.substr(comma + 1), 100, 60000, interval);
}

LONG CPtrMisc::DotsToUnits(LONG dots, LONG mapMode, LONG dpi) { return units::DotsToUnits(dots, mapMode, dpi); }

LONG CPtrMisc::UnitsToDots(LONG value, LONG mapMode, LONG dpi) { return units::UnitsToDots(value, mapMode, dpi); }

LONG CPtrMisc::ParseNumberList(const char* text, LONG capacity, LONG* out)
{
    return units::ParseNumberList(text, capacity, out);
}

void CPtrMisc::PumpMessages(UINT first, UINT last, BOOL dropA, BOOL repeat, BOOL dropB)
{
    const bool drop = dropA || dropB;
    if (first != 0 || last != 0) {
        MSG msg{};
        // Bounded: a queue that refills as fast as it is read must not hold the caller for ever.
        for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, first, last, PM_REMOVE); ++i) {
            if (!(drop && isInputMessage(msg.message))) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (!repeat) break;
        }
    }
    if (drop) {
        MSG msg{};
        for (int i = 0; i < 10000; ++i) {
            const bool found = PeekMessageW(&msg, nullptr, 0xA0, 0x109, PM_REMOVE) ||
                PeekMessageW(&msg, nullptr, 0x200, 0x20E, PM_REMOVE);
            if (!found || !repeat) break;
        }
    }
}

void CPtrMisc::SleepWithMessages(DWORD ms, UINT first, UINT last, BOOL dropA, DWORD ownerThread, BOOL repeat,
                                 BOOL dropB)
{
    if (!pumps(first, last, dropA, ownerThread, dropB)) {
        Sleep(ms);
        return;
    }
    const DWORD step = std::min<DWORD>(ms, 20);
    const DWORD start = GetTickCount();
    do {
        PumpMessages(first, last, dropA, repeat, dropB);
        Sleep(step);
    } while (GetTickCount() - start <= ms && step > 0);
}

DWORD CPtrMisc::WaitWithMessages(HANDLE handle, DWORD ms, UINT first, UINT last, BOOL dropA,
                                 DWORD ownerThread, BOOL repeat, BOOL dropB)
{
    return WaitAnyWithMessages(&handle, 1, ms, first, last, dropA, ownerThread, repeat, dropB);
}

DWORD CPtrMisc::WaitAnyWithMessages(const HANDLE* handles, DWORD count, DWORD ms, UINT first, UINT last,
                                    BOOL dropA, DWORD ownerThread, BOOL repeat, BOOL dropB)
{
    if (count == 0) {
        SleepWithMessages(ms, first, last, dropA, ownerThread, repeat, dropB);
        return WAIT_TIMEOUT;
    }
    if (!pumps(first, last, dropA, ownerThread, dropB)) return WaitForMultipleObjects(count, handles, FALSE, ms);
    const DWORD step = std::min<DWORD>(ms, 20);
    const DWORD start = GetTickCount();
    DWORD rc;
    do {
        PumpMessages(first, last, dropA, repeat, dropB);
        rc = WaitForMultipleObjects(count, handles, FALSE, step);
    } while (rc == WAIT_TIMEOUT && GetTickCount() - start <= ms && step > 0);
    return rc;
}

}   // namespace printerkit
