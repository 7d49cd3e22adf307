// The .reg text reader on arbitrary bytes, as an import and as a hive file: an import text it
// refuses says where; a hive tree it reads, written out again, reads back whole to the same text,
// and that text cut short never reads as whole.
#include "platform/registry/RegText.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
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

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RegStatement> sts;
    plat::RegTextResult parsed = plat::reg::parseRegText(bytes, RegTextSource::Import, &sts);
    if (parsed.status != ERROR_SUCCESS) check(parsed.message.rfind("line ", 0) == 0);

    RegNode first = emptyHive();
    if (plat::reg::buildTree(bytes, first).result.status != ERROR_SUCCESS) return 0;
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
