// A property store made of a table, and the row runner of the command-builder tests.
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace printerkit::testing {

// Pseudo ids for the store's character-set answers.
constexpr LONG kInternationalAvailable = -100;   // index: the set that IsInternationalSetAvailable accepts
constexpr LONG kExternalFont = -101;             // index: character set, value: what it maps to

// index is a station from 0 to 2, or -1 for the device; with the two pseudo ids it has the meaning
// given beside them.
struct Value {
    LONG id;
    LONG index;
    LONG value;
};

// Numbers that no Value lists read as 0, so a row names just the capabilities it needs and the
// others count as unset.
class TableProperty : public CPtrBaseProperty {
public:
    explicit TableProperty(const std::vector<Value>& values)
    {
        for (const auto& v : values) set(v);
    }
    // A second value for the same id and index replaces the first, which lets a row override the
    // base. Available international sets are added to a list instead.
    void set(const Value& v)
    {
        if (v.id == kInternationalAvailable)
            m_international.push_back(v.index);
        else if (v.id == kExternalFont)
            m_exFont[v.index] = v.value;
        else
            m_numbers[{v.id, v.index < 0 || v.index > 2 ? -1 : v.index}] = v.value;
    }

    LONG ReadRegistrySettings(const std::u16string&) override { return 0; }
    LONG GetPropertyNumber(LONG id, LONG station, LONG) override
    {
        ++reads;
        // Indexes outside 0 to 2 are folded to -1 exactly as in set(), or device values would not
        // be found. A station without a value does not fall back to the device's value.
        auto it = m_numbers.find({id, station < 0 || station > 2 ? -1 : station});
        return it == m_numbers.end() ? 0 : it->second;
    }
    std::u16string GetPropertyString(LONG, LONG, LONG) override { return {}; }
    void SetPropertyNumber(LONG, LONG, LONG, LONG) override {}
    void SetPropertyString(LONG, const std::u16string&, LONG, LONG) override {}
    void ReplaceMultiByteCodePage(LONG) override {}
    void RefreshStationValues() override {}
    LONG ReloadCustomValues(const std::u16string&) override { return 0; }
    std::u16string GetDeviceName() override { return {}; }
    LONG IsInternationalSetAvailable(LONG n) override
    {
        for (LONG i : m_international)
            if (i == n) return 1;
        return 0;
    }
    LONG HasBarcodeStation() override { return 0; }
    LONG IsExtendedFontCharacterSet(LONG cs, LONG) override { return m_exFont.count(cs) ? 1 : 0; }
    // The count check keeps operator[] from adding an entry, after which
    // IsExtendedFontCharacterSet would answer 1 for an unmapped set.
    LONG MapExtendedFontCharacterSet(LONG cs, LONG) override { return m_exFont.count(cs) ? m_exFont[cs] : 0; }
    LONG QueryStationExtendedFonts(LONG) override { return 0; }
    LONG GetSoundPatternLength(LONG) override { return 0; }
    void ApplyExtendedFontCharacterSet() override {}
    LONG RejectUnsupported(LONG, LONG* e) override
    {
        *e = plat::opos::OPOS_EX_NOT_SUPPORTED;
        return plat::opos::OPOS_E_ILLEGAL;
    }
    void SetUnicodeFunction(LONG) override {}
    LONG GetUnicodeFunction() override { return 0; }
    LONG GetPortServiceInstalled() override { return 1; }

    int reads = 0;

private:
    std::map<std::pair<LONG, LONG>, LONG> m_numbers;
    std::vector<LONG> m_international;
    std::map<LONG, LONG> m_exFont;
};

using Bytes = std::vector<BYTE>;

// p1..p5; the ones a row leaves out are -1.
struct Args {
    LONG p1 = -1, p2 = -1, p3 = -1, p4 = -1, p5 = -1;
};

// Rows are filled by position, so a change to the order of these fields breaks the tables. An
// empty want means that no bytes may be built.
struct CommandRow {
    LONG id;
    LONG s;
    Args p;
    std::vector<Value> values;
    Bytes want;
    const char* why;
};

inline std::string hex(const std::vector<BYTE>& b)
{
    std::string s;
    // Room for two digits, a space and the closing zero.
    char t[4];
    for (BYTE c : b) {
        std::snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    return s;
}

// The closing zero of the string is not included.
inline Bytes text(const char* t) { return Bytes(t, t + std::char_traits<char>::length(t)); }
inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each row on a builder over its own table (base values first, the row's after).
inline void runRows(const std::vector<CommandRow>& rows, const std::vector<Value>& base = {})
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const CommandRow& r = rows[i];
        TableProperty store(base);
        for (const auto& v : r.values) store.set(v);
        // The store and this pointer are declared before the builder, so they outlive it.
        CPtrBaseProperty* holder = &store;
        CPtrCommonRcmd rcmd(&holder);
        const CStringEx got = rcmd.GetCommand(r.id, r.s, r.p.p1, r.p.p2, r.p.p3, r.p.p4, r.p.p5);
        // The name can be null for an id without a command, hence the check before it is streamed.
        const char* name = CPtrCommonRcmd::CommandName(r.id);
        EXPECT_EQ(hex(got), hex(r.want))
            << "row " << i << " (id " << r.id << ", " << (name ? name : "no command") << "): " << r.why;
    }
}

}   // namespace printerkit::testing
