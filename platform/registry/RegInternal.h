// What the parts of the registry share: handles, the key a call names, the caller's identity and
// the rights checks. Internal to the registry.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/registry/RegTree.h"

#include <string>
#include <vector>

namespace plat::reg {

class Hive;

// The three hive families; HKCR lives in the machine hive.
enum class HiveKind { Machine, Users, CurrentUser };

// Where the last listing of a key's sub-keys through a handle stood, so that asking for the next
// index is one step on rather than a walk from the first. Good while the key and the count of
// sub-key list edits are those it was found with; otherwise the walk starts again.
struct EnumCursor {
    const Hive* hive = nullptr;
    const RegNode* node = nullptr;
    std::uint64_t edits = 0;
    DWORD index = 0;
    RegChildren::const_iterator at;

    // The sub-key at index (below node->children.size()).
    RegChildren::const_iterator seek(const Hive* h, const RegNode* n, DWORD i);
};

}   // namespace plat::reg

struct HKEY__ {
    plat::reg::HiveKind kind = plat::reg::HiveKind::Machine;
    std::string user;                   // the user of an HKCU hive
    std::vector<std::u16string> path;   // below the hive root, in the case the keys have
    REGSAM access = 0;
    REGSAM view = 0;   // KEY_WOW64_32KEY when opened in the 32-bit view
    plat::reg::EnumCursor subKeys;   // guarded by the handle table's lock
};

namespace plat::reg {

constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | KEY_DELETE | KEY_WRITE_DAC | KEY_WRITE_OWNER;

// The key a call names: handle plus sub-key, in the view asked.
struct Target {
    HiveKind kind = HiveKind::Machine;
    std::string user;
    std::vector<std::u16string> path;
    REGSAM handleAccess = KEY_ALL_ACCESS;   // of the handle the call came through
    REGSAM view = 0;                        // the view the key was reached in
    size_t baseLength = 0;                  // path elements of the handle's own key
    bool predefined = true;
    Hive* hive = nullptr;
};

// ---- identity (RegIdentity.cpp) ----

RegIdentity identity();
// Forgets the identity taken from the process (not one a test set).
void forgetProcessIdentity();

// ---- hives and handles (RegHandles.cpp) ----

bool isPredefined(HKEY k);
REGSAM normalizeAccess(REGSAM sam);
// ERROR_INVALID_PARAMETER for a name the hive cannot keep or a key deeper than kMaxKeyDepth.
LSTATUS resolve(HKEY key, const char16_t* subKey, REGSAM sam, Target* t);
// The key of a read. HKCR is there even before anything was registered in it.
RegNode* findForRead(RegNode& root, const Target& t);
// Whether the caller may change the key at path (or create it below its deepest existing parent).
bool mayWrite(HiveKind kind, const RegNode& root, const std::vector<std::u16string>& path);
LSTATUS needHandleRight(const Target& t, REGSAM right);
HKEY newHandle(const Target& t, const RegNode& root, REGSAM access);
LSTATUS closeHandle(HKEY key);
// The handle's listing position (a predefined key's is kept per key and thread), and where it stands
// after a call; a handle closed meanwhile keeps nothing.
EnumCursor takeCursor(HKEY key);
void keepCursor(HKEY key, const EnumCursor& cursor);
// Line breaks would split the line of the name in the hive file.
bool storableName(std::u16string_view n);
RegView currentDefaultView();
void setCurrentDefaultView(RegView view);
// Every cached hive is dropped (kept alive: a call may still be inside one).
void retireHives();

// ---- data conversions (RegHandles.cpp) ----

std::u16string fromBytes(const BYTE* p, size_t n);
std::vector<BYTE> toBytes(std::u16string_view w);
bool isStringType(DWORD t);
// Copies data into a caller's buffer by the system's rules.
LSTATUS copyOut(const std::vector<BYTE>& d, LPBYTE data, LPDWORD size);
LSTATUS copyName(std::u16string_view name, LPWSTR out, LPDWORD size);
std::u16string narrowToWide(const char* s);
REGSAM viewFlags(RegView view);

// ---- the calls, shared by the wide and narrow forms (RegCalls.cpp) ----

LSTATUS openKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result);
LSTATUS createKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result, LPDWORD disposition);
LSTATUS queryValue(HKEY key, const char16_t* name, LPDWORD type, std::vector<BYTE>* data);
LSTATUS setValue(HKEY key, const char16_t* name, DWORD type, std::vector<BYTE> data);
// Leaf: a key without sub-keys of its own; Tree: the key with everything below it.
enum class DeleteScope { Leaf, Tree };
LSTATUS deleteKey(HKEY key, const char16_t* subKey, REGSAM sam, DeleteScope scope);
LSTATUS enumKey(HKEY key, DWORD index, std::u16string* name, FILETIME* time);
LSTATUS subKeyNames(HKEY key, std::vector<std::u16string>* names);

}   // namespace plat::reg
