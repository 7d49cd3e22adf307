// The text part over a store read from the registry and the real command builder. Every value the
// tests give the store goes through value(), which the store answers before its own tables.
#pragma once

#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/tests/StoreFixture.h"

#include <map>
#include <string>
#include <utility>

namespace printerkit::testing {

constexpr LONG kDeviceLevel = -1;   // the station index of device values

// A store whose values a test may set, station by station.
class ValueStore : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        auto it = m_values.find({id, station < 0 || station > 2 ? kDeviceLevel : station});
        return it != m_values.end() ? it->second
                                    : CPtrCommonProperty::GetPropertyNumber(id, station, internal);
    }
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override
    {
        auto it = m_texts.find({id, station});
        return it != m_texts.end() ? it->second
                                   : CPtrCommonProperty::GetPropertyString(id, station, internal);
    }
    std::map<std::pair<LONG, LONG>, LONG> m_values;
    std::map<std::pair<LONG, LONG>, std::u16string> m_texts;
};

// A receipt of 512 dots at 180 dpi with 12-dot characters (24 for two-byte ones), bold, double
// sizes up to 8, underline up to 2, reverse video, every cut, alignment, strike-through.
class TextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        open<ValueStore>();
        m_values = static_cast<ValueStore*>(m_store.get());
        m_storePtr = m_store.get();
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        for (LONG s = 0; s <= 2; ++s) {
            value(stid::LineWidthMax, 512, s);
            value(stid::FontCellWidth, 12, s);
            value(stid::FontDualCellWidth, 24, s);
            value(stid::FontWidthMax, 8, s);
            value(stid::FontHeightMax, 8, s);
            value(8506, 1, s);
            value(8507, 1, s);
            value(8508, 1, s);
            value(stid::UnderlineMax, 2, s);
            value(stid::ReverseVideo, 1, s);
            value(stid::FunctionFlags, 0x3, s);
            value(8526, 1, s);
            value(stid::Cutter, 0x72, s);
            value(stid::StrikeMax, 1, s);
            value(stid::DpiX, 180, s);
            value(stid::BasePitchX, 180, s);
            value(stid::DpiY, 180, s);
            value(stid::BasePitchY, 180, s);
            value(stid::DefaultFont2Height, 24, s);
            value(stid::DefaultFont2Width, 12, s);
        }
        value(8002, 437, kDeviceLevel);
    }
    void TearDown() override
    {
        m_text.reset();
        m_rcmd.reset();
        StoreTest::TearDown();
    }

public:
    void value(LONG id, LONG v, LONG station = 0) { m_values->m_values[{id, station}] = v; }
    void text(LONG id, const std::u16string& v, LONG station = 0) { m_values->m_texts[{id, station}] = v; }

    // The bytes of a command as the builder makes them.
    CStringEx c(LONG id, LONG station = 0, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                LONG p5 = -1)
    {
        return m_rcmd->GetCommand(id, station, p1, p2, p3, p4, p5);
    }
    static CStringEx b(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

    PTR_DATA_INFO job(LONG station = 0, LONG second = -2)
    {
        PTR_DATA_INFO info;
        info.Station = station;
        info.SecondStation = second;
        info.Rotation = 1;
        info.Control = 0x10000000;
        return info;
    }
    CStringEx print(const std::string& data, LONG station = 0)
    {
        PTR_DATA_INFO info = job(station);
        return m_text->MakePrintData(b(data), info);
    }
    // What SetNormal appends at the end of every job with the fixture's values.
    CStringEx normalEnd(LONG station = 0) { return c(35, station, 0) + c(25, station, 0); }

    ValueStore* m_values = nullptr;
    CPtrBaseProperty* m_storePtr = nullptr;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    CPtrCommonRcmd* m_rcmdPtr = nullptr;
    std::unique_ptr<CPtrText> m_text;
};

// "[id p1 p2 ...]" for every command, trailing -1 parameters left out.
class NamingRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG station) override { return GetCommand(id, station, -1, -1, -1, -1, -1); }
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        if (id == kNoCommand) return {};
        LONG p[] = {p1, p2, p3, p4, p5};
        size_t n = 5;
        while (n > 0 && p[n - 1] == -1) --n;
        std::string s = "[" + std::to_string(id);
        for (size_t i = 0; i < n; ++i) s += " " + std::to_string(p[i]);
        s += "]";
        return CStringEx(s.data(), static_cast<int>(s.size()));
    }
};

// Bytes in a failure message: printable ones as they are, others in hex.
inline std::string show(const CStringEx& s)
{
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (BYTE x : s) {
        if (x >= 0x20 && x < 0x7F) {
            out += static_cast<char>(x);
        } else {
            out += '<';
            out += kHex[x >> 4];
            out += kHex[x & 15];
            out += '>';
        }
    }
    return out;
}

}   // namespace printerkit::testing
