// The two lookups of a model-family selection, over a service's own tables: the first row one of
// whose texts occurs in the model name (letter case significant, the rows tried in order), and
// the first entry of a family's list that holds the whole model name (letter case ignored). Rows
// and entries are any structs; the member named holds their texts (a list of C strings of the
// name's character type).
#pragma once

#include "platform/base/Strings.h"

#include <span>
#include <string_view>
#include <type_traits>

namespace printerkit {

template <class Row, class Texts, class CharT>
const Row* FirstRowContaining(std::type_identity_t<std::span<const Row>> rows, Texts Row::*texts,
                              std::basic_string_view<CharT> name)
{
    for (const Row& row : rows)
        for (const CharT* text : row.*texts)
            if (name.find(text) != std::basic_string_view<CharT>::npos) return &row;
    return nullptr;
}

template <class Entry, class Names, class CharT>
const Entry* EntryListingName(std::type_identity_t<std::span<const Entry>> entries, Names Entry::*names,
                              std::basic_string_view<CharT> name)
{
    for (const Entry& entry : entries)
        for (const CharT* listed : entry.*names)
            if (plat::equalsNoCase(name, listed)) return &entry;
    return nullptr;
}

}   // namespace printerkit
