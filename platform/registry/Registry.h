// The registry: hives of keys and typed values, shared by every process of the machine root.
//
// Each hive is one UTF-8 text file in the .reg format in <machine root>/registry/, replaced
// atomically under a file lock; every call re-reads a hive another process changed, so writes are
// seen at once without a restart. A hive file damaged from outside (cut short) is read as far as it
// goes and refuses every change with ERROR_REGISTRY_CORRUPT; one that does not parse refuses reads
// too. Either way the file is named (plat::registryDamage()), as reads alone would not tell.
//
// Hives: HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER (one file per user), and
// HKEY_CLASSES_ROOT, which is HKLM\SOFTWARE\Classes under another name (machine-wide class
// registration only).
//
// Names of keys and values are compared without regard to case and keep the case they were created
// with. Sub-keys enumerate in name order, values in the order they were first set. String data is
// UTF-16 stored exactly as given (a caller includes the terminating zero, as the system expects).
// Names holding a line break are refused (ERROR_INVALID_PARAMETER): the hive text could not keep them.
// Keys lie at most kMaxKeyDepth (512) levels below their hive root (HKCR's keys count from HKLM,
// the 32-bit view's from WOW6432Node's parent); a deeper name is refused (ERROR_INVALID_PARAMETER).
//
// The 32-bit view: with KEY_WOW64_32KEY (or a process whose default view is 32-bit), a path
// HKLM\SOFTWARE\<X>\... means HKLM\SOFTWARE\WOW6432Node\<X>\..., except for the shared keys
// "Classes" and "OLEforRetail", which are the same in both views (the service objects read the
// logical devices in both ways and must agree). A path that names WOW6432Node itself is literal.
// Keys opened through a handle keep the handle's view unless the call names one.
//
// Access: a handle opened without write rights (KEY_READ) refuses every change with
// ERROR_ACCESS_DENIED. Opening for writing checks the key's rights: writing HKLM and HKU needs an
// administrator (plat::isAdministrator(), or the user who owns the machine root folder, whose
// machine it is) unless the key or one of its parents grants write to the user or to one of the
// user's groups, or names the user as owner. HKCU is always the user's own. Reading is never
// refused.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;
constexpr DWORD REG_QWORD_LITTLE_ENDIAN = 11;

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_DELETE = 0x00010000;         // the standard DELETE right
constexpr REGSAM KEY_READ_CONTROL = 0x00020000;   // READ_CONTROL
constexpr REGSAM KEY_WRITE_DAC = 0x00040000;      // WRITE_DAC: change the key's rights
constexpr REGSAM KEY_WRITE_OWNER = 0x00080000;    // WRITE_OWNER
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// Options and dispositions of RegCreateKeyEx. Volatile keys are kept like others.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Results beyond the common ones of platform/base/Types.h.
constexpr LSTATUS ERROR_KEY_DELETED = 1018;           // another handle or process deleted the key
constexpr LSTATUS ERROR_REGISTRY_IO_FAILED = 1016;    // the hive file cannot be read or written
constexpr LSTATUS ERROR_REGISTRY_CORRUPT = 1015;      // the hive file does not parse
constexpr LSTATUS ERROR_REGISTRY_QUOTA_LIMIT = 613;   // the hive would grow past kMaxHiveBytes

#ifndef POS_FILETIME_DEFINED
#define POS_FILETIME_DEFINED
// 100-ns intervals since 1601-01-01 (UTC), as the system counts time stamps.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;
#endif

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// disposition: REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY (may be null). Missing parents are
// created too. className and security are ignored.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                        REGSAM access, const void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// null/empty name: the default value. data null with size set: asks the size. A buffer that is too
// small gives ERROR_MORE_DATA with *size the size needed.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a sub-key that has no sub-keys of its own (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM viewFlags, DWORD reserved);
// Deletes the sub-key with everything below it; a null sub-key empties the key itself (values and
// sub-keys) and keeps it.
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// nameSize in: buffer size in characters; out: length without the terminator.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPWSTR className, LPDWORD classSize, PFILETIME lastWriteTime);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize);
// Lengths are in characters without the terminator; maxValueLen in bytes.
LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                         LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);
// Changes are written at once; flushing has nothing left to do.
LSTATUS RegFlushKey(HKEY key);

// Narrow forms: names in the "ANSI" code page; string data converted to and from it.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                        REGSAM access, const void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
                      LPDWORD classSize, PFILETIME lastWriteTime);

#define RegOpenKeyEx RegOpenKeyExW
#define RegCreateKeyEx RegCreateKeyExW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#define RegDeleteKey RegDeleteKeyW
#define RegDeleteKeyEx RegDeleteKeyExW
#define RegDeleteTree RegDeleteTreeW
#define RegEnumKeyEx RegEnumKeyExW
#define RegEnumValue RegEnumValueW
#define RegQueryInfoKey RegQueryInfoKeyW

namespace plat {

constexpr size_t kMaxKeyDepth = 512;
// A value holds at most kMaxValueBytes (RegSetValueEx: ERROR_INVALID_PARAMETER, import: its line);
// a hive file holds at most kMaxHiveBytes (a write that would pass it: ERROR_REGISTRY_QUOTA_LIMIT;
// a larger file is not read: ERROR_REGISTRY_CORRUPT), and so does an imported text.
constexpr size_t kMaxValueBytes = size_t{1} << 20;
constexpr size_t kMaxHiveBytes = size_t{64} << 20;

// The rights model of a key (our own, small): an owner and grants to users or groups. Grants apply
// to the key and everything below it.
enum class RegPrincipal { User, Group };
struct RegGrant {
    RegPrincipal kind = RegPrincipal::User;
    std::string name;           // user or group name
    REGSAM rights = KEY_READ;   // KEY_READ, KEY_WRITE or KEY_ALL_ACCESS
    bool operator==(const RegGrant&) const = default;
};
struct RegKeySecurity {
    std::string owner;   // user name; empty: none recorded
    std::vector<RegGrant> grants;
    bool operator==(const RegKeySecurity&) const = default;
};

}   // namespace plat

// The key's own owner and grants (not the inherited ones).
LSTATUS RegGetKeySecurity(HKEY key, plat::RegKeySecurity* security);
// Needs a handle with KEY_WRITE_DAC (KEY_ALL_ACCESS has it), opened by an administrator or by the
// key's owner.
LSTATUS RegSetKeySecurity(HKEY key, const plat::RegKeySecurity& security);

namespace plat {

enum class RegView { Default, Bits32, Bits64 };

// The view a process gets without KEY_WOW64_* flags (Bits64 unless set: our programs are native).
void setDefaultRegistryView(RegView view);
RegView defaultRegistryView();

// Who the registry thinks the caller is. Taken from the process at first use; tests replace it to
// try the access model without changing user.
struct RegIdentity {
    std::string user;
    std::vector<std::string> groups;
    bool administrator = false;
};
RegIdentity registryIdentity();
void setRegistryIdentity(const RegIdentity& identity);
void resetRegistryIdentity();

// A hive file of this machine root that was damaged when this process last read it: read as far
// as it goes and refused for writing (readable), or refused for reading too.
struct RegDamage {
    std::string file;   // the hive file's path
    std::string what;   // what it lost and where ("line 7: the value is cut short")
    bool readable = true;
};
// Every such hive file. The registry says each one on the trace sink once per load of the file;
// the tools print describeRegistryDamage() of each on standard error, since a read still succeeds
// (or fails as "not found") without telling that the file it came from is damaged.
std::vector<RegDamage> registryDamage();
// One line for a person: "the hive file /.../HKLM.reg is damaged (line 7: ...); ...".
std::string describeRegistryDamage(const RegDamage& damage);

// Forgets every cached hive, as a new process would start. Not needed after a change of
// POSSUITE_ROOT (hives are kept per machine root). Open handles stay valid and find their keys
// again by path.
void resetRegistry();

// "HKLM\SOFTWARE\x", "HKEY_LOCAL_MACHINE\SOFTWARE\x", "HKCU", "HKCR\...", "HKU\...": the root and the
// path below it. nullopt when the root is not known.
std::optional<std::pair<HKEY, std::u16string>> parseRegistryPath(std::u16string_view fullPath);
// The long name of a predefined root ("HKEY_LOCAL_MACHINE"), empty for other handles.
std::u16string registryRootName(HKEY root);

// Small C++ helpers over the calls above (path relative to root, view as above).
std::optional<std::u16string> regGetString(HKEY root, std::u16string_view path, std::u16string_view name,
                                           RegView view = RegView::Default);   // REG_SZ / REG_EXPAND_SZ
std::optional<DWORD> regGetDword(HKEY root, std::u16string_view path, std::u16string_view name,
                                 RegView view = RegView::Default);
std::optional<std::vector<BYTE>> regGetBinary(HKEY root, std::u16string_view path, std::u16string_view name,
                                              DWORD* type = nullptr, RegView view = RegView::Default);
// These create the key when missing.
LSTATUS regSetString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view value,
                     DWORD type = REG_SZ, RegView view = RegView::Default);
LSTATUS regSetDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value,
                    RegView view = RegView::Default);
LSTATUS regSetValue(HKEY root, std::u16string_view path, std::u16string_view name, DWORD type,
                    const std::vector<BYTE>& data, RegView view = RegView::Default);
LSTATUS regDeleteTree(HKEY root, std::u16string_view path, RegView view = RegView::Default);
bool regKeyExists(HKEY root, std::u16string_view path, RegView view = RegView::Default);
std::vector<std::u16string> regSubKeys(HKEY root, std::u16string_view path, RegView view = RegView::Default);
// The sub-keys of an open key (a handle with KEY_ENUMERATE_SUB_KEYS) as one read of its hive sees
// them, in the order RegEnumKeyExW lists them; empty when the key cannot be read.
std::vector<std::u16string> regSubKeys(HKEY key);
std::vector<std::u16string> regValueNames(HKEY root, std::u16string_view path,
                                          RegView view = RegView::Default);

// The .reg text format (UTF-8; UTF-16LE with BOM is read too). Import applies every key and value
// of the text ("[-KEY]" deletes a tree, "\"name\"=-" a value) and stops at the first error, with a
// message naming the line. Export writes the key and everything below it.
struct RegTextResult {
    LSTATUS status = ERROR_SUCCESS;
    std::string message;   // what was wrong and where, when status is not ERROR_SUCCESS
};
RegTextResult importRegistryText(std::string_view text, RegView view = RegView::Default);
RegTextResult exportRegistryText(HKEY root, std::u16string_view path, std::string* text,
                                 RegView view = RegView::Default);

}   // namespace plat
