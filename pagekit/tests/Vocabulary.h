// A page's vocabulary in a table: each row's text reads as its value, and the value writes as the
// text again.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace pvtest {

struct VocabularyRow {
    int (*toValue)(const std::string&);
    std::string (*toText)(int);
    const char* text;
    int value;
};

inline void expectBothWays(std::span<const VocabularyRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].toValue(rows[i].text), rows[i].value) << "row " << i;
        EXPECT_EQ(rows[i].toText(rows[i].value), rows[i].text) << "row " << i;
    }
}

}   // namespace pvtest
