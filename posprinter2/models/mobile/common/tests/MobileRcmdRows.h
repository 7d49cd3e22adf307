// What the mobile families' command-builder rows share: a row's bytes from a builder made over a
// table of the row's values.
#pragma once

#include "printerkit/parts/tests/CommandRows.h"

#include <string>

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

}   // namespace mobiletest
