// What the model families' creator, store and builder tables share: the control class a creator
// makes for each name, a store made over an in-memory common property object and initialised, and
// command bytes as hex text ("1B 4A FE").
#pragma once

#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <initializer_list>
#include <string>
#include <typeinfo>

namespace posprinterlegacy::tests {

using StoreBase = printerkit::testing::SoPropertyDouble;

struct CreatorRow {
    const char* name;
    const std::type_info& type;
};

// Each name's control is of the row's class.
template <class Creator> void ExpectMadeClasses(Creator create, std::initializer_list<CreatorRow> rows)
{
    for (const CreatorRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CPtrCommonCtl> c(create(nullptr, nullptr, nullptr, row.name, 0));
        ASSERT_NE(c, nullptr);
        const CPtrCommonCtl& made = *c;
        EXPECT_EQ(typeid(made), row.type);
    }
}

template <class Store> std::unique_ptr<CPtrCommonProperty> MadeStore(StoreBase* base)
{
    auto store = std::make_unique<Store>(base);
    EXPECT_EQ(store->InitProperties(u"L1"), 1);
    return store;
}

inline std::string Hex(const CStringEx& bytes)
{
    std::string out;
    char b[4];
    for (BYTE c : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
        out += b;
    }
    return out;
}

}   // namespace posprinterlegacy::tests
