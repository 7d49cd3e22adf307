// The .reg text reader on arbitrary bytes: a text it accepts, written out again, reads back to the
// same tree, and that text is stable.
#include "platform/registry/RegTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define check(ok)                                                              \
    do {                                                                       \
        if (!(ok)) {                                                           \
            std::fprintf(stderr, "check failed: %s line %d\n", #ok, __LINE__); \
            std::abort();                                                      \
        }                                                                      \
    } while (0)

namespace {

using plat::reg::RegNode;
using plat::reg::RegStatement;

// The statements applied to a tree whose root is the first path component, as a hive loads them.
bool build(const std::vector<RegStatement>& sts, RegNode& root)
{
    RegNode* cur = nullptr;
    for (const auto& s : sts) {
        switch (s.kind) {
        case RegStatement::Kind::Key: {
            cur = &root;
            size_t start = 0;
            bool first = true;
            while (start <= s.path.size()) {
                size_t bs = s.path.find(u'\\', start);
                std::u16string part = s.path.substr(start, bs == std::u16string::npos ? std::u16string::npos : bs - start);
                if (!part.empty()) {
                    if (first)
                        root.name = part;
                    else
                        cur = cur->childOrCreate(part, nullptr);
                    first = false;
                }
                if (bs == std::u16string::npos)
                    break;
                start = bs + 1;
            }
            break;
        }
        case RegStatement::Kind::Value:
            if (!cur)
                return false;
            cur->setValue(s.name, s.type, s.data);
            break;
        case RegStatement::Kind::Owner:
            if (cur)
                cur->security.owner = s.owner;
            break;
        case RegStatement::Kind::Grant:
            if (cur)
                cur->security.grants.push_back(s.grant);
            break;
        default:
            break;
        }
    }
    return true;
}

std::string write(const RegNode& root)
{
    std::string out = plat::reg::kRegTextHeader;
    out += "\n";
    plat::reg::writeTree(out, root, root.name.empty() ? u"HKEY_LOCAL_MACHINE" : root.name, true);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RegStatement> sts;
    std::string error;
    if (!plat::reg::parseRegText(bytes, true, &sts, &error)) {
        check(!error.empty());
        return 0;
    }
    RegNode first;
    if (!build(sts, first))
        return 0;
    const std::string once = write(first);
    std::vector<RegStatement> again;
    check(plat::reg::parseRegText(once, true, &again, &error));
    RegNode second;
    check(build(again, second));
    check(write(second) == once);
    return 0;
}
