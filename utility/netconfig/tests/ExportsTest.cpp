// The API library exports the 36 NCF functions and nothing else.
#include "utility/netconfig/NetConfigApi.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <set>

namespace {

// Checks what the built library exports, from two sides. The library file is parsed by hand as
// 64-bit ELF to collect the symbols it defines, and that set must equal the name list; then the
// library is loaded and each name is looked up through the dynamic loader. The parse is what
// reveals an extra export, because lookups of known names cannot show one. Two of the functions
// found are also called, so the test covers use through pointers as well as presence.
const char* const kNames[] = {
    "NCFStartup",          "NCFCleanup",          "NCFGetVersion",
    "NCFGetLastError",     "NCFGetMaxTimeout",    "NCFSetMaxTimeout",
    "NCFGetMaxRetry",      "NCFSetMaxRetry",      "NCFGetNICInfo",
    "NCFGetSettingsByIP",  "NCFGetSettingsByMAC", "NCFSetSettingsByIP",
    "NCFSetSettingsByMAC", "NCFInitByIP",         "NCFInitByMAC",
    "NCFGetWiFiStatus",    "NCFGetAdmin",         "NCFGetLocation",
    "NCFSetAdmin",         "NCFSetLocation",      "NCFSetAdminLocation",
    "NCFGetDNS",           "NCFSetDNS",           "NCFChangePasswd",
    "NCFSelfTest",         "NCFGetASB",           "NCFReset",
    "NCFClearBuffer",      "NCFGetBufferSize",    "NCFForceSend",
    "NCFClearTimeout",     "NCFGetConnectionIP",  "NCFListUp",
    "NCFGetNIC",           "NCFGet02_0000",       "NCFGet03_0001",
};

const std::string kLibrary = std::string(POS_BIN_DIR) + "/NetConfigApi.so";

// Defined global symbols of the dynamic symbol table, read from the file itself.
std::set<std::string> definedDynamicSymbols(const std::string& path)
{
    std::set<std::string> out;
    auto file = plat::readFile(path);
    // Any file that cannot be parsed gives an empty set, which differs from the expected names, so
    // an unreadable library fails the test instead of passing it.
    if (!file || file->size() < sizeof(Elf64_Ehdr)) return out;
    const char* base = file->data();
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(base);
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64) return out;
    if (eh->e_shoff + std::size_t(eh->e_shnum) * sizeof(Elf64_Shdr) > file->size()) return out;
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(base + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
        // For a dynamic symbol table, sh_link is the section index of its string table, so it is
        // checked before it is used to index the headers.
        if (sh[i].sh_type != SHT_DYNSYM || sh[i].sh_link >= eh->e_shnum) continue;
        const Elf64_Shdr& strs = sh[sh[i].sh_link];
        if (sh[i].sh_offset + sh[i].sh_size > file->size() || strs.sh_offset + strs.sh_size > file->size())
            continue;
        const auto* syms = reinterpret_cast<const Elf64_Sym*>(base + sh[i].sh_offset);
        for (std::size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k) {
            int bind = ELF64_ST_BIND(syms[k].st_info);
            // Undefined entries are what the library imports. Weak definitions count as exports
            // because dlsym finds them too.
            if (syms[k].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
            if (syms[k].st_name < strs.sh_size) out.insert(base + strs.sh_offset + syms[k].st_name);
        }
    }
    return out;
}

TEST(Exports, ExactlyTheNcfFunctions)
{
    // The set folds duplicates: a name entered twice among 36 entries would leave 35 and stop the
    // test here.
    std::set<std::string> expect(std::begin(kNames), std::end(kNames));
    ASSERT_EQ(expect.size(), 36u);
    EXPECT_EQ(definedDynamicSymbols(kLibrary), expect);

    // RTLD_NOW binds every function at load time, so an unresolved import fails here and not at a
    // later call.
    void* lib = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* n : kNames) EXPECT_NE(dlsym(lib, n), nullptr) << n;
    auto version = reinterpret_cast<decltype(&NCFGetVersion)>(dlsym(lib, "NCFGetVersion"));
    auto setTimeout = reinterpret_cast<decltype(&NCFSetMaxTimeout)>(dlsym(lib, "NCFSetMaxTimeout"));
    ASSERT_TRUE(version && setTimeout);
    EXPECT_EQ(version(), 0x0310);
    EXPECT_EQ(setTimeout(0), 6);
    dlclose(lib);
}

}   // namespace
