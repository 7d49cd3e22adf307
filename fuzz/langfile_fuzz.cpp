// Language files: the file parser, then every section kind of one family into a store.
#include "pagekit/LangFile.h"
#include "pagekit/LangResMgr.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes are parsed once, the sections found are loaded into a single store, and the store's
// own maps then supply the ids and texts for the lookups and formatters. Results are discarded, so
// a run fails only by crashing or by a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CLangFile file = CLangFile::parse(bytes);

    static const struct {
        int kind;
        const char16_t* section;
    } kinds[] = {
        {kLangCmnStr, u"CMN_STR"},    {kLangCmnMsg, u"CMN_MSG"}, {kLangCap, u"F_CAP"}, {kLangCmb, u"F_CMB"},
        {kLangLstCtrl, u"F_LSTCTRL"}, {kLangMsg, u"F_MSG"},      {kLangStr, u"F_STR"},
    };
    CLangResMgr store;
    // A section the file lacks gives a null pointer and is skipped, so the store may hold only
    // some kinds, or none.
    for (const auto& k : kinds)
        if (const auto* lines = file.section(k.section)) store.ParseSectionLines(k.kind, *lines);

    std::u16string out;
    for (const auto& [id, entry] : store.m_mapMsg) {
        store.GetMultiLineMessage(id, out);
        (void)FormatLangText(entry.m_strText, u"arg");
        (void)ParseLangNumber(entry.m_strText);
    }
    for (const auto& [id, entry] : store.m_mapCmb) {
        (void)store.GetComboText(id, entry.m_nItemData);
        (void)store.GetComboTextAt(id, 2);
    }
    for (const auto& [id, entry] : store.m_mapCap)
        (void)store.GetCaption(entry.m_nValue == -1 ? id : entry.m_nValue);
    return 0;
}
