// The .reg text reader on arbitrary bytes, as an import and as a hive file: an import text it
// refuses says where; a hive tree it reads, written out again, reads back whole to the same text,
// and that text cut short never reads as whole; a read of one key's path judges the text as the
// whole read does and holds that path's keys as the whole tree holds them.
#include "platform/registry/RegText.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using plat::reg::RegNode;
using plat::reg::RegStatement;
using plat::reg::RegTextSource;

// The hive the fuzzed texts are read into (the seeds are machine hives).
RegNode emptyHive()
{
    RegNode root;
    root.name = u"HKEY_LOCAL_MACHINE";
    return root;
}

bool sameKey(const RegNode& a, const RegNode& b)
{
    if (a.name != b.name || a.values.size() != b.values.size() || a.security.owner != b.security.owner ||
        a.security.grants.size() != b.security.grants.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || a.values[i].type != b.values[i].type ||
            a.values[i].data != b.values[i].data)
            return false;
    for (size_t i = 0; i < a.security.grants.size(); ++i)
        if (a.security.grants[i].name != b.security.grants[i].name ||
            a.security.grants[i].rights != b.security.grants[i].rights)
            return false;
    return true;
}

// A path through the tree chosen by seed, sometimes with a key that is not there at its end.
std::vector<std::u16string> somePath(const RegNode& root, std::size_t seed)
{
    std::vector<std::u16string> path;
    const RegNode* n = &root;
    while (n && !n->children.empty() && path.size() < 6) {
        auto it = n->children.begin();
        std::advance(it, static_cast<long>(seed % n->children.size()));
        seed = seed / 3 + 7;
        path.push_back(it->second->name);
        n = it->second.get();
        if (seed % 5 == 0) break;
    }
    if (seed % 2 == 0) path.push_back(u"missing");
    return path;
}

// The read of one path against the whole read of the same bytes.
void checkPathRead(const std::string& bytes, const plat::reg::HiveReadResult& whole, const RegNode& tree)
{
    const std::vector<std::u16string> path = somePath(tree, bytes.size());
    RegNode part = emptyHive();
    const plat::reg::HiveReadResult r = plat::reg::buildTree(bytes, part, &path);
    check(r.result.status == whole.result.status);
    check(r.result.message == whole.result.message);
    check(r.damage == whole.damage);
    if (r.result.status != ERROR_SUCCESS) return;
    const RegNode* a = &tree;
    const RegNode* b = &part;
    for (size_t depth = 0;; ++depth) {
        check(sameKey(*a, *b));
        check(b->children.size() <= 1);
        if (depth == path.size()) break;
        a = a->child(path[depth]);
        b = b->child(path[depth]);
        check((a == nullptr) == (b == nullptr));
        if (!a || !b) break;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RegStatement> sts;
    plat::RegTextResult parsed = plat::reg::parseRegText(bytes, RegTextSource::Import, &sts);
    if (parsed.status != ERROR_SUCCESS) check(parsed.message.rfind("line ", 0) == 0);

    RegNode first = emptyHive();
    const plat::reg::HiveReadResult whole = plat::reg::buildTree(bytes, first);
    checkPathRead(bytes, whole, first);
    if (whole.result.status != ERROR_SUCCESS) return 0;
    // What was read, damaged or not, is written as a whole file.
    const std::string once = plat::reg::hiveText(first);
    RegNode second = emptyHive();
    plat::reg::HiveReadResult again = plat::reg::buildTree(once, second);
    check(again.result.status == ERROR_SUCCESS);
    check(again.damage.empty());
    check(plat::reg::hiveText(second) == once);

    // The same file cut anywhere is never read as whole.
    const size_t cut = once.size() > 1 ? size % (once.size() - 1) + 1 : 0;
    if (cut > 0 && cut < once.size() && once.find_first_not_of(" \t\r\n", cut) != std::string::npos) {
        RegNode third = emptyHive();
        plat::reg::HiveReadResult cutShort = plat::reg::buildTree(once.substr(0, cut), third);
        check(cutShort.result.status != ERROR_SUCCESS || !cutShort.damage.empty());
    }
    return 0;
}
