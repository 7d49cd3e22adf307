// What the compact output-part tests share: the kit's text fixture with Pocket3's builder and text
// part (or the compact multi-font text part) over a 203 dpi receipt whose cutter offers 90 % and 100 % by GS ( V (cut flags 52), and a
// sideways length, baseline offset and line spacing for rotated and page text.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"
#include "posprinter2/models/compact/common/CPtrPocketText.h"
#include "posprinter2/models/shared/CPtrMultiFontText.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rcmd.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Text.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontText.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace posprinter2::testing {

using printerkit::testing::show;

constexpr LONG kCutFlags = 52;   // GS ( V (4), full cut at 100 (0x10), 90 % (0x20)
const CStringEx kFullCut = CStringEx("\x1D\x28\x56\x03\x00\x33\x00\x00", 8);
const CStringEx kPartialCut = CStringEx("\x1D\x28\x56\x03\x00\x33\x01\x00", 8);

inline bool contains(const CStringEx& s, const CStringEx& part)
{
    return std::search(s.begin(), s.end(), part.begin(), part.end()) != s.end();
}

class PocketOutputTest : public printerkit::testing::TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_text.reset();
        m_rcmd = std::make_unique<CPtrPocket3Rcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrPocket3Text>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        m_textPtr = m_text.get();
        value(0x40026, kCutFlags);
        value(0x40000, 203);
        value(0x40002, 203);
        value(0x40029, 21);
        value(0x4000D, 200);
        value(0x100001, 24);
        value(8010, 30);
        value(8018, 30);
    }
    // The compact multi-font text part in Pocket3's place.
    void UseMultiFontText()
    {
        m_text = std::make_unique<CPtrPocketMultiFontText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        m_textPtr = m_text.get();
    }
    CPtrPocket3Text& pocket3() { return static_cast<CPtrPocket3Text&>(*m_text); }
    LONG cuts() { return m_text->GetStatistics().Cuts; }

    printerkit::CPtrText* m_textPtr = nullptr;
};

}   // namespace posprinter2::testing
