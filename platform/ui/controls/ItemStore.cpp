// The items of the combo box and the list box.
#include "platform/ui/controls/ItemStore.h"

#include "platform/base/Strings.h"

namespace plat::ui::detail {

const ItemMessages kComboItemMessages = {
    .addString = CB_ADDSTRING,
    .insertString = CB_INSERTSTRING,
    .deleteString = CB_DELETESTRING,
    .resetContent = CB_RESETCONTENT,
    .getCount = CB_GETCOUNT,
    .getCurSel = CB_GETCURSEL,
    .getText = CB_GETLBTEXT,
    .getTextLen = CB_GETLBTEXTLEN,
    .getItemData = CB_GETITEMDATA,
    .setItemData = CB_SETITEMDATA,
    .findString = CB_FINDSTRING,
    .findStringExact = CB_FINDSTRINGEXACT,
    .error = CB_ERR,
    .okay = CB_OKAY,
};
const ItemMessages kListBoxItemMessages = {
    .addString = LB_ADDSTRING,
    .insertString = LB_INSERTSTRING,
    .deleteString = LB_DELETESTRING,
    .resetContent = LB_RESETCONTENT,
    .getCount = LB_GETCOUNT,
    .getCurSel = LB_GETCURSEL,
    .getText = LB_GETTEXT,
    .getTextLen = LB_GETTEXTLEN,
    .getItemData = LB_GETITEMDATA,
    .setItemData = LB_SETITEMDATA,
    .findString = LB_FINDSTRING,
    .findStringExact = LB_FINDSTRINGEXACT,
    .error = LB_ERR,
    .okay = LB_OKAY,
};

namespace {

int insertEntry(std::vector<ListEntry>& items, int& current, int index, std::u16string text, bool sorted);
LRESULT deleteEntry(std::vector<ListEntry>& items, int& current, WPARAM wp, LRESULT error);

}   // namespace

bool validItem(const ItemList& list, WPARAM index)
{
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < static_cast<int>(list.items.size());
}

std::optional<ItemReply> itemMessage(ItemList& list, const ItemMessages& names, UINT msg, WPARAM wp,
                                     LPARAM lp, bool sorted)
{
    auto& items = list.items;
    if (msg == names.addString || msg == names.insertString) {
        const bool insert = msg == names.insertString;
        int at = insertEntry(items, list.current, insert ? static_cast<int>(wp) : -1, textArg(lp),
                             !insert && sorted);
        return ItemReply{at, true};
    }
    if (msg == names.deleteString) {
        LRESULT r = deleteEntry(items, list.current, wp, names.error);
        return ItemReply{r, r != names.error};
    }
    if (msg == names.resetContent) {
        items.clear();
        list.current = -1;
        return ItemReply{names.okay, true};
    }
    if (msg == names.getCount) return ItemReply{static_cast<LRESULT>(items.size()), false};
    if (msg == names.getCurSel) return ItemReply{list.current, false};
    if (msg == names.getText)
        return ItemReply{validItem(list, wp) ? copyUnbounded(items[wp].text, lp) : names.error, false};
    if (msg == names.getTextLen)
        return ItemReply{validItem(list, wp) ? static_cast<LRESULT>(items[wp].text.size()) : names.error,
                         false};
    if (msg == names.getItemData) return ItemReply{validItem(list, wp) ? items[wp].data : names.error, false};
    if (msg == names.setItemData) {
        if (!validItem(list, wp)) return ItemReply{names.error, false};
        items[wp].data = lp;
        return ItemReply{names.okay, false};
    }
    if (msg == names.findString || msg == names.findStringExact) {
        int i = findEntry(items, static_cast<int>(wp), textArg(lp), msg == names.findStringExact);
        return ItemReply{i >= 0 ? i : names.error, false};
    }
    return std::nullopt;
}

int findEntry(const std::vector<ListEntry>& items, int start, std::u16string_view text, bool exact)
{
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int first = (start < -1 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const auto& t = items[static_cast<size_t>(i)].text;
        bool match = exact ? plat::equalsNoCase(t, text)
                           : (t.size() >= text.size() &&
                              plat::equalsNoCase(std::u16string_view(t).substr(0, text.size()), text));
        if (match) return i;
    }
    return -1;
}

namespace {

int insertEntry(std::vector<ListEntry>& items, int& current, int index, std::u16string text, bool sorted)
{
    int n = static_cast<int>(items.size());
    int at;
    if (sorted) {
        at = n;
        for (int i = 0; i < n; ++i)
            if (plat::compareNoCase(items[static_cast<size_t>(i)].text, text) > 0) {
                at = i;
                break;
            }
    } else {
        at = (index < 0 || index > n) ? n : index;
    }
    items.insert(items.begin() + at, ListEntry{std::move(text), 0, false});
    if (current >= at) ++current;
    return at;
}

LRESULT deleteEntry(std::vector<ListEntry>& items, int& current, WPARAM wp, LRESULT error)
{
    int i = static_cast<int>(wp);
    if (i < 0 || i >= static_cast<int>(items.size())) return error;
    items.erase(items.begin() + i);
    if (current == i)
        current = -1;
    else if (current > i)
        --current;
    return static_cast<LRESULT>(items.size());
}

}   // namespace

}   // namespace plat::ui::detail
