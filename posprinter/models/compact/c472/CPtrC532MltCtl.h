// The multilingual controls of the C472 family (QV-C53IIM, QV-C53IIIM and their 42-column forms):
// one two-byte code page, or a Thai or Vietnamese font, chosen by OptionMultilingualFont and by what
// the printer reports. The four classes share the compact families' multilingual operations, with
// the drawer pulse allowed on any configured port.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/c472/CPtrC472Mode42CCtl.h"
#include "posprinter/models/shared/CompactMultilingual.h"

#include <string>

namespace posprinter {

template <class Base> using C472Multilingual = CompactMultilingual<Base, MultilingualPulse::AnyPort>;

class CPtrC532MltCtl : public CompactLeaf<C472Multilingual<CPtrC472Ctl>, c472parts::kC532Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC533MltCtl : public CompactLeaf<CPtrC532MltCtl, c472parts::kC533Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC532Mode42CMltCtl
    : public CompactLeaf<C472Multilingual<CPtrC472Mode42CCtl>, c472parts::kC532Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC533Mode42CMltCtl : public CompactLeaf<CPtrC532Mode42CMltCtl, c472parts::kC533Mode42CMlt> {
public:
    using CompactLeaf::CompactLeaf;
};

extern template class CompactMultilingual<CPtrC472Ctl, MultilingualPulse::AnyPort>;
extern template class CompactMultilingual<CPtrC472Mode42CCtl, MultilingualPulse::AnyPort>;

}   // namespace posprinter
