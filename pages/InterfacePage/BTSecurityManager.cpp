/*
 * Translates a security level between three forms: the switch text inside a 24-byte record, the
 * JSON word and the list entry. kLevels is the one table behind the first two, and the free record
 * functions run through a temporary CBTSecurityManager so that they agree with the held one.
 */
#include "pages/InterfacePage/BTSecurityManager.h"

#include <cstring>

namespace interfacepage {

namespace {

// switchText is null for the level that the 8th character alone carries.
struct LevelRow {
    int level;
    const char* word;
    const char* switchText;
};
constexpr LevelRow kLevels[] = {
    {kLevelLow, "Low", "41001000"},
    {kLevelMiddle, "Middle", "41001010"},
    {kLevelHigh, "High", "41111010"},
    {kLevelLeSecure, "LESecureConnections", nullptr},
};

int levelOfSwitchText(const BYTE* text)
{
    // The 8th character wins over the other seven: "41001011" is level 3, while "41001010" is
    // Middle. A zeroed text matches no row and gives 1000.
    if (text[7] == '1') return kLevelLeSecure;
    for (const LevelRow& row : kLevels)
        if (row.switchText && std::memcmp(text, row.switchText, 7) == 0) return row.level;
    return kLevelUnknown;
}

}   // namespace

void CBTSecurityManager::SetRecord(const BYTE* record)
{
    std::memcpy(m_record.data(), record, m_record.size());
    // Never 0 here, so the next call does read the switch text. The record must have 24 readable
    // bytes.
    m_nState = record[0] ? 1 : -1;
    SwitchTextToMode();
}

int CBTSecurityManager::SwitchTextToMode()
{
    m_nLevel = m_nState == 0 ? kLevelNone : levelOfSwitchText(m_record.data() + kSwitchTextAt);
    return m_nLevel;
}

void CBTSecurityManager::ModeToSwitchText(BYTE* target) const
{
    if (!target) return;
    if (m_nLevel == kLevelLeSecure) {
        // Middle's "41001010" becomes "41001011"; choosing Middle again copies all 8 characters
        // and so clears the mark.
        target[kSwitchTextAt + 7] = '1';
        return;
    }
    for (const LevelRow& row : kLevels)
        if (row.level == m_nLevel && row.switchText) std::memcpy(target + kSwitchTextAt, row.switchText, 8);
}

int LevelOfRecord(const BYTE* record)
{
    CBTSecurityManager m;
    m.SetRecord(record);
    return m.GetLevel();
}

SecurityRecord RecordOfLevel(int level)
{
    CBTSecurityManager m;
    m.SetLevel(level);
    SecurityRecord r{};
    m.ModeToSwitchText(r.data());
    return r;
}

int SecurityLevelFromText(const std::string& text)
{
    for (const LevelRow& row : kLevels)
        if (text == row.word) return row.level;
    return kLevelMiddle;
}

std::string SecurityLevelToText(int level)
{
    for (const LevelRow& row : kLevels)
        if (row.level == level) return row.word;
    return "Middle";
}

std::vector<SecurityEntry> SecurityEntries(int state, int level, bool leCapable)
{
    if (level == kLevelUnknown) return {{kLevelUnknown, 504}};
    // High is 508 with the LE texts and 503 without.
    const int first = leCapable ? 506 : 501;
    std::vector<SecurityEntry> entries{{kLevelLow, first}, {kLevelMiddle, first + 1}};
    if (state == 1) entries.push_back({kLevelHigh, first + 2});
    if (leCapable) entries.push_back({kLevelLeSecure, 509});
    return entries;
}

int SecurityEntryIndex(const std::vector<SecurityEntry>& entries, int level)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].level == level) return static_cast<int>(i);
    return -1;
}

int SecurityDescriptionText(int level)
{
    switch (level) {
    case kLevelLow: return 510;
    case kLevelMiddle: return 511;
    case kLevelHigh: return 512;
    case kLevelLeSecure: return 515;
    case kLevelUnknown: return 513;
    default: return 0;
    }
}

bool SecurityChangeNeedsConfirm(const BYTE* lastWritten, const BYTE* block)
{
    if (!lastWritten || !block) return false;
    const int before = LevelOfRecord(lastWritten);
    const int after = LevelOfRecord(block);
    // Middle to level 3 asks, level 3 back to Middle does not, and High to anything else does.
    return before != after && (before == kLevelHigh || after == kLevelHigh || after == kLevelLeSecure);
}

std::u16string ShowBdAddress(const std::u16string& stored, bool jsonKind)
{
    if (jsonKind || stored.empty()) return stored;
    std::u16string shown = stored;
    // The step is 3 because each pass adds a colon before two digits: "001122" grows to
    // ":00:11:22", and the leading colon is then cut.
    for (size_t i = 0; i < shown.size(); i += 3) shown.insert(i, 1, u':');
    return shown.substr(1);
}

}   // namespace interfacepage
