// The items of the combo box and the list box: the messages both answer alike under their own
// names (CB_ADDSTRING and LB_ADDSTRING, ...). What differs stays in each control's procedure.
#pragma once

#include "platform/ui/ControlsInternal.h"

#include <optional>
#include <string_view>
#include <vector>

namespace plat::ui::detail {

// One control's names for the shared item messages, and its error and success results.
struct ItemMessages {
    UINT addString;
    UINT insertString;
    UINT deleteString;
    UINT resetContent;
    UINT getCount;
    UINT getCurSel;
    UINT getText;
    UINT getTextLen;
    UINT getItemData;
    UINT setItemData;
    UINT findString;
    UINT findStringExact;
    LRESULT error;
    LRESULT okay;
};
extern const ItemMessages kComboItemMessages;
extern const ItemMessages kListBoxItemMessages;

// What a shared item message did: its result, and whether the items or the current one changed
// (the control then tells its observers).
struct ItemReply {
    LRESULT result;
    bool changed;
};

// Answers msg when it is one of names' messages; nullopt for any other. sorted: added items go
// to their place in the order (CBS_SORT, LBS_SORT); inserted ones always go where they are put.
std::optional<ItemReply> itemMessage(ItemList& list, const ItemMessages& names, UINT msg, WPARAM wp,
                                     LPARAM lp, bool sorted);

bool validItem(const ItemList& list, WPARAM index);
// The first item after start (wrapping round; start -1 or out of range: from the top) whose text
// is text (exact) or begins with it, without regard to case; -1 when none.
int findEntry(const std::vector<ListEntry>& items, int start, std::u16string_view text, bool exact);

}   // namespace plat::ui::detail
