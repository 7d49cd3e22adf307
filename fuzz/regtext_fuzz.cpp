// The .reg text reader on arbitrary bytes, as an import and as a hive file: an import text it
// refuses says where; a hive tree it reads, written out again, reads back to the same text.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RegStatement> sts;
    plat::RegTextResult parsed = plat::reg::parseRegText(bytes, RegTextSource::Import, &sts);
    if (parsed.status != ERROR_SUCCESS)
        check(parsed.message.rfind("line ", 0) == 0);

    RegNode first = emptyHive();
    if (plat::reg::buildTree(bytes, first).status != ERROR_SUCCESS)
        return 0;
    const std::string once = plat::reg::hiveText(first);
    RegNode second = emptyHive();
    check(plat::reg::buildTree(once, second).status == ERROR_SUCCESS);
    check(plat::reg::hiveText(second) == once);
    return 0;
}
