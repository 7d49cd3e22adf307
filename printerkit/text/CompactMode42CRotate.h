// The rotated-print part of the 42-column compact modes of both printer services: every sideways
// block starts at the kit's 42-column start (CPtrRotate::Flush42Column: the frame as long as the
// longest line, the first line one dot above the receipt's ascent by GS $ in motion units, then
// prefix, block and print page). Base is the rotated-print part it changes (printerkit::CPtrRotate
// or a service's or family's form of it).
#pragma once

#include "printerkit/text/CPtrRotate.h"

#include <type_traits>

namespace printerkit {

template <class Base> class CompactMode42CRotate : public Base {
    static_assert(std::is_base_of_v<CPtrRotate, Base>);

public:
    using Base::Base;

    LONG Flush(CStringEx& out) override { return this->Flush42Column(out); }
};

}   // namespace printerkit
