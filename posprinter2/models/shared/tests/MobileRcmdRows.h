// What the mobile families' command-builder rows share: a row's bytes from a builder made over a
// table of the row's values, and the rows of a family's own builder with their runner.
#pragma once

#include "printerkit/parts/tests/CommandRows.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mobiletest {

// What a builder of class Rcmd, made over a table of the row's values (`extra` after the store),
// builds for the row's id, station and parameters, in hex.
template <class Rcmd, class Row, class... Extra> std::string builtHex(const Row& r, Extra... extra)
{
    printerkit::testing::TableProperty store(r.values);
    printerkit::CPtrBaseProperty* holder = &store;
    Rcmd rcmd(&holder, extra...);
    return printerkit::testing::hex(rcmd.GetCommand(r.id, r.station, r.p.p1, r.p.p2, r.p.p3, r.p.p4, r.p.p5));
}

// A row of one family's builder: the id and its parameters, the store's values, the bytes wanted
// and why, on the receipt unless the row names a station.
struct RcmdRow {
    LONG id;
    printerkit::testing::Args p;
    std::vector<printerkit::testing::Value> values;
    printerkit::testing::Bytes want;
    const char* why;
    LONG station = 0;
};

// Each row on a builder of class Rcmd over its own table.
template <class Rcmd, size_t N> void runRcmdRows(const RcmdRow (&rows)[N])
{
    for (size_t i = 0; i < N; ++i) {
        const RcmdRow& r = rows[i];
        EXPECT_EQ(builtHex<Rcmd>(r), printerkit::testing::hex(r.want)) << "row " << i << " (id " << r.id << "): " << r.why;
    }
}

}   // namespace mobiletest
