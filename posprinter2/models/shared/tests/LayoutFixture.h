// What the multi-font layout tests share: the kit's text fixture with a builder that names every
// command by its id ("[31 30 1]"), this family's text part, and a store whose half-width cell
// follows RecLineChars as a two-cell font's does (one character a line: 30 x 40 dots).
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontText.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontText.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace posprinter2::testing {

using printerkit::ByteSpan;
using printerkit::PtrTextAttributes;
using printerkit::testing::show;

constexpr LONG kBaseline = 20, kSpacing = 30;
constexpr LONG kHalfWidth = 12, kFullWidth = 24, kCellHeight = 24;
constexpr LONG kOneCharWidth = 30, kOneCharHeight = 40;

class FontByLineCharsStore : public printerkit::testing::ValueStore {
public:
    using ValueStore::ValueStore;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        if ((id == printerkit::stid::FontCellWidth || id == printerkit::stid::FontCellHeight) &&
            station == 0 && ValueStore::GetPropertyNumber(8016, 0, 1) == 1)
            return id == printerkit::stid::FontCellWidth ? kOneCharWidth : kOneCharHeight;
        return ValueStore::GetPropertyNumber(id, station, internal);
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        if (id != 8016) return ValueStore::SetPropertyNumber(id, value, station, internal);
        m_values[{id, station}] = value;
        ++lineCharsWrites;
    }
    int lineCharsWrites = 0;
};

class LayoutTest : public printerkit::testing::TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        const auto values = m_values->m_values;
        open<FontByLineCharsStore>();
        m_values = static_cast<printerkit::testing::ValueStore*>(m_store.get());
        m_values->m_values = values;
        m_storePtr = m_store.get();
        m_rcmd = std::make_unique<printerkit::testing::NamingRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrF172MultiFontText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        m_textPtr = m_text.get();
        value(printerkit::stid::BaseLine, kBaseline);
        value(8018, kSpacing);
        value(8010, kSpacing);
        value(printerkit::stid::FontCellWidth, kHalfWidth);
        value(printerkit::stid::FontCellHeight, kCellHeight);
        value(printerkit::stid::FontCharType, 1);
        value(printerkit::stid::FontDualCellWidth, kFullWidth);
        value(printerkit::stid::FontDualCellHeight, kCellHeight);
        value(printerkit::stid::FontIndex, 0);
        value(printerkit::stid::HalfLineHeight, 0);
        value(8016, 42);
        value(8519, 1);   // CapRecDhigh
        value(8520, 1);   // CapRecDwide
    }
    FontByLineCharsStore& store() { return *static_cast<FontByLineCharsStore*>(m_store.get()); }
    static std::string s(const CStringEx& bytes) { return std::string(bytes.begin(), bytes.end()); }
    static std::string repeat(const std::string& unit, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    }

    printerkit::CPtrText* m_textPtr = nullptr;
};

}   // namespace posprinter2::testing
