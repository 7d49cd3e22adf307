// One language file "%04X.DAT" held in memory: its sections by name (without regard to case), each
// as the entry lines the section reader hands out. A file is parsed once and shared by every store
// of the process that asks for it; a later change of the file on disk is seen at the next load.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CLangFile {
public:
    // Bytes as stored: UTF-16LE or UTF-16BE after a byte-order mark, else UTF-8 (with or without
    // its mark). Blank lines, comment lines (";") and lines before the first header are dropped;
    // blanks around the key and the value are trimmed. The first of two sections of one name wins.
    static CLangFile parse(std::string_view bytes);

    // The cached file at a path (found without regard to case), or null when it cannot be read.
    static std::shared_ptr<const CLangFile> load(const std::string& path);
    static void clearCache();

    // The entry lines of a section, or null when the file has none of that name.
    const std::vector<std::u16string>* section(std::u16string_view name) const;
    size_t sectionCount() const { return m_sections.size(); }

    // Files above this size are treated as unreadable.
    static constexpr std::uintmax_t kMaxFileSize = 32u * 1024u * 1024u;

private:
    std::map<std::u16string, std::vector<std::u16string>> m_sections;   // upper-case names
};
