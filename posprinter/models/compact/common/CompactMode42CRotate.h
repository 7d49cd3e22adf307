// The rotation part of a compact family's 42-column controls: the family's rotation part with the
// 42-column output, the frame as long as the longest line and the first line started one dot
// above the receipt's ascent (GS $ in motion units), then prefix, block and print page.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrRotate.h"

#include <type_traits>

namespace posprinter {

template <class FamilyRotate> class CompactMode42CRotate : public FamilyRotate {
    static_assert(std::is_base_of_v<CPtrRotate, FamilyRotate>);

public:
    using FamilyRotate::FamilyRotate;

    LONG Flush(CStringEx& out) override { return this->Flush42Column(out); }
};

}   // namespace posprinter
