#include "utility/frame/MenuFile.h"

#include "pagekit/LangResMgr.h"

#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <vector>

std::u16string GetMenuFileName(int runMode)
{
    struct Row {
        int mode;
        const char16_t* file;
    };
    static constexpr Row kFiles[] = {
        {0, u"MENUITEM.DAT"},          {1, u"MENUITEM_LOGO.DAT"},
        {2, u"MENUITEM_PRNCTRL.DAT"},  {3, u"MENUITEM_REMOTE.DAT"},
        {4, u"MENUITEM_SAVEFILE.DAT"}, {6, u"MENUITEM_SAVEFILE.DAT"},
        {5, u"MENUITEM_COUPON.DAT"},   {7, u"MENUITEM_SAVEFILE_CERT.DAT"},
        {100, u"MENUITEM_ZRW_5.DAT"},  {110, u"MENUITEM_ZRW_5_LOGO.DAT"},
    };
    for (const Row& r : kFiles)
        if (r.mode == runMode) return r.file;
    return u"MENUITEM.DAT";
}

namespace {

int readInt(const char16_t* section, const char16_t* key, int def, const std::u16string& path)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, def, path.c_str()));
}

std::u16string readText(const char16_t* section, const char16_t* key, const std::u16string& path)
{
    char16_t buffer[520] = {};
    GetPrivateProfileStringW(section, key, u"", buffer, 520, path.c_str());
    return buffer;
}

// A colour from three keys; fallback unless every component is 0 or more.
COLORREF readColor(const char16_t* section, const char16_t* r, const char16_t* g, const char16_t* b,
                   COLORREF fallback, const std::u16string& path)
{
    const int cr = readInt(section, r, -1, path), cg = readInt(section, g, -1, path),
              cb = readInt(section, b, -1, path);
    if (cr < 0 || cg < 0 || cb < 0) return fallback;
    return static_cast<COLORREF>((cr & 0xFF) + (cg & 0xFF) * 256 + (cb & 0xFF) * 65536);
}

std::vector<std::u16string> sectionNames(const std::u16string& path)
{
    // Grown while the names do not fit, up to a bound a menu file never reaches.
    std::vector<char16_t> buffer(520);
    for (;;) {
        const DWORD n =
            GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
        if (n + 2 < buffer.size() || buffer.size() > (1u << 20)) break;
        buffer.resize(buffer.size() + 260);
    }
    std::vector<std::u16string> names;
    for (const char16_t* p = buffer.data(); *p; p += std::char_traits<char16_t>::length(p) + 1)
        names.emplace_back(p);
    return names;
}

}   // namespace

MenuSettings ReadMenuSettings(const std::u16string& path)
{
    MenuSettings s;
    s.title = readText(u"APP_SETTING", u"TITLE", path);
    s.titleAddVersion = readInt(u"APP_SETTING", u"TITLE_ADD_VERSION", 0, path) == 1;
    static constexpr const char16_t* kIndentKeys[5] = {u"LEVEL1_INDENT", u"LEVEL2_INDENT", u"LEVEL3_INDENT",
                                                       u"LEVEL4_INDENT", u"LEVEL5_INDENT"};
    for (int i = 0; i < 5; ++i) s.indents[i] = readInt(u"SETTINGS", kIndentKeys[i], s.indents[i], path);
    s.itemHeight = readInt(u"SETTINGS", u"MENU_ITEM_HEIGHT", -1, path);
    s.itemWidth = readInt(u"SETTINGS", u"MENU_ITEM_WIDTH", -1, path);
    s.backgroundBitmap = readText(u"SETTINGS", u"BACKGROUND_BITMAP", path);
    s.selectedBitmap = readText(u"SETTINGS", u"ITEM_SELECTED_BITMAP", path);
    s.selectingBitmap = readText(u"SETTINGS", u"ITEM_SELECTING_BITMAP", path);
    s.stretch = readInt(u"SETTINGS", u"ITEM_BITMAP_STRETCH", 0, path) == 1;
    s.transparent = readInt(u"SETTINGS", u"ITEM_BITMAP_BK_TRANSPARENT", 0, path) == 1;
    s.defaultFontSize = readInt(u"SETTINGS", u"DEFALT_FONT_SIZE", -1, path);
    s.defaultColor = readColor(u"SETTINGS", u"DEFALT_FONT_COLOR_R", u"DEFALT_FONT_COLOR_G",
                               u"DEFALT_FONT_COLOR_B", 0, path);
    s.selectedColor = readColor(u"SETTINGS", u"SELECT_FONT_COLOR_R", u"SELECT_FONT_COLOR_G",
                                u"SELECT_FONT_COLOR_B", 0, path);
    return s;
}

int MenuStringId(const std::u16string& value)
{
    const size_t at = value.rfind(u'_');
    if (at == std::u16string::npos) return -1;
    return ParseNumberText(value);
}

bool BuildMenuItems(const std::u16string& path, const MenuBuildHooks& hooks, MenuItemList& shown,
                    MenuItemList& hidden)
{
    const std::vector<std::u16string> names = sectionNames(path);
    if (names.empty()) return false;
    const MenuSettings settings = ReadMenuSettings(path);
    const int n = static_cast<int>(names.size());
    for (int k = 0; k < n; ++k) {
        if (hooks.progress) {
            hooks.progress(k * 100 / n + 1);
            hooks.progress(k * 100 / n);
        }
        const std::u16string& name = names[static_cast<size_t>(k)];
        if (name.size() < 9 || name.compare(0, 9, u"MENUITEM_") != 0) continue;
        const char16_t* sec = name.c_str();
        auto item = std::make_unique<CMenuItem>();
        item->m_nId = readInt(sec, u"ITEMID", 0, path);
        item->m_bSelecting = readInt(sec, u"SELECTING", 0, path) != 0;
        item->m_nParentId = readInt(sec, u"PARENTITEMID", 0, path);
        item->m_strDllName = readText(sec, u"USE_DLL_NAME", path);
        item->m_bBold = readInt(sec, u"FONT_BOLD", 0, path) == 1;
        item->m_nFontSize = readInt(sec, u"FONT_SIZE", 0, path);
        item->m_color =
            readColor(sec, u"FONT_COLOR_R", u"FONT_COLOR_G", u"FONT_COLOR_B", settings.defaultColor, path);
        item->m_selectedColor = readColor(sec, u"SELECT_FONT_COLOR_R", u"SELECT_FONT_COLOR_G",
                                          u"SELECT_FONT_COLOR_B", settings.selectedColor, path);

        const bool loaded = hooks.loadPlugin ? hooks.loadPlugin(*item) : item->m_strDllName.empty();
        if (loaded && item->m_bSelecting &&
            item->CallFunction(pagefn::ListCheck, 0) == pageresult::NotListed) {
            hidden.push_back(std::move(item));
            continue;
        }
        const std::u16string stringKey = readText(sec, u"STRING", path);
        if (!stringKey.empty()) {
            const int id = MenuStringId(stringKey);
            if (id >= 0 && hooks.menuText) item->m_strName = hooks.menuText(id);
        } else {
            const std::u16string key = readText(sec, u"MENU_NAME_KEY", path);
            if (!key.empty()) item->m_strName = item->GetMenuText(key);
        }
        const bool keep = loaded &&
            (item->m_strDllName.empty() ? (item->m_nId != 0 || item->m_nParentId != 0) : item->IsBound());
        if (keep) shown.push_back(std::move(item));
    }
    PruneEmptyGroups(shown);
    return true;
}

bool HasSelectableDescendant(const MenuItemList& list, int parentId, size_t from, int depth)
{
    // Children follow their parents; a cycle of ids cannot send this round for ever.
    if (depth > 64) return false;
    for (size_t j = from; j < list.size(); ++j) {
        const CMenuItem& c = *list[j];
        if (c.m_nParentId != parentId) continue;
        if (c.m_bSelecting) return true;
        if (HasSelectableDescendant(list, c.m_nId, j + 1, depth + 1)) return true;
    }
    return false;
}

void PruneEmptyGroups(MenuItemList& list)
{
    // Every child of a heading counts, not only its first.
    size_t i = 0;
    while (i < list.size()) {
        const CMenuItem& h = *list[i];
        if (!h.m_bSelecting && !HasSelectableDescendant(list, h.m_nId, i + 1)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void ComputeItemLevels(MenuItemList& list)
{
    for (auto& item : list) {
        item->m_nLevel = 0;
        if (item->m_nParentId == 0) continue;
        for (auto& p : list)
            if (p->m_nId == item->m_nParentId) {
                if (p.get() != item.get()) item->m_nLevel = p->m_nLevel + 1;
                break;
            }
    }
}
