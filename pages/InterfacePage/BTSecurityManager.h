// The Bluetooth pane's security level: the holder of the level and its security record, the words
// of the JSON kind, the entries the level list offers, when a change must be confirmed, and the
// BD address as the pane shows it.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <string>
#include <vector>

namespace interfacepage {

constexpr size_t kSecurityRecordSize = 24;
constexpr size_t kSwitchTextAt = 16;   // the 8-character switch text: bytes 16 to 23
using SecurityRecord = std::array<BYTE, kSecurityRecordSize>;

// Levels; 1000 stands for a switch text of no level, -1 for no data yet.
constexpr int kLevelNone = -1;
constexpr int kLevelLow = 0;
constexpr int kLevelMiddle = 1;
constexpr int kLevelHigh = 2;
constexpr int kLevelLeSecure = 3;
constexpr int kLevelUnknown = 1000;

class CBTSecurityManager {
public:
    // State: 0 before any record, 1 when the record's byte 0 is non-zero (High offered), else -1.
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }
    const SecurityRecord& GetRecord() const { return m_record; }
    // Takes a record: its copy, the state from byte 0 and the level of its switch text.
    void SetRecord(const BYTE* record);

    // The level of the held record's switch text (kept as the level and returned).
    int SwitchTextToMode();
    // Writes the switch text of the level into bytes 16 to 23 of the target: levels 0 to 2 the whole
    // text, level 3 only the 8th character; any other level leaves the target as it is.
    void ModeToSwitchText(BYTE* target) const;

private:
    int m_nState = 0;
    int m_nLevel = kLevelNone;
    SecurityRecord m_record{};
};

// The level of a record read on its own (its state from its byte 0), as the manager gives it.
int LevelOfRecord(const BYTE* record);
// The record of a level read as the JSON kind's word: 16 zero bytes, then the level's switch text
// (level 3: seven zero bytes and "1").
SecurityRecord RecordOfLevel(int level);

// "Setting/Interface/Bluetooth/SecurityLevel": exact, case-sensitive words; an unknown word is
// Middle, and a level without a word (1000) is written as "Middle".
int SecurityLevelFromText(const std::string& text);
std::string SecurityLevelToText(int level);

// The entries of the level list in order, each with its level and STR id: only 504 for level
// 1000; else Low, Middle, High while the state is 1, and LE Secure Connections when the printer
// offers it (the LE-capable texts then). An entry stands for its own level, so LE Secure
// Connections keeps its level where High is not offered.
struct SecurityEntry {
    int level;
    int text;
};
std::vector<SecurityEntry> SecurityEntries(int state, int level, bool leCapable);
// The index of the entry of a level, -1 when the list has none.
int SecurityEntryIndex(const std::vector<SecurityEntry>& entries, int level);
// The STR id of a level's description (1000 the level of no text), 0 for none.
int SecurityDescriptionText(int level);

// Whether writing the block's record over the last written one must ask first (the page's message
// 8 as a yes/no question): the levels differ and the old one is High or the new one High or LE
// Secure Connections.
constexpr DWORD kConfirmQuestion = 0x40000;
constexpr int kConfirmMessage = 8;
bool SecurityChangeNeedsConfirm(const BYTE* lastWritten, const BYTE* block);

// The BD address as the pane shows it: the engine kind's 12 digits as colon-separated pairs; the
// JSON kind's text as stored.
std::u16string ShowBdAddress(const std::u16string& stored, bool jsonKind);

}   // namespace interfacepage
