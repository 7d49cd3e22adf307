// Model files on arbitrary bytes: the JSON path reader either refuses the text or answers every
// path and model key without fault, and an added value reads back.
#include "utility/model/ModelInfo.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fixed paths and model keys are tried against whatever document the input parses to, and the
// return codes and outputs are checked. The document is then serialized and parsed again, and last
// a key is added, read back and removed. That change comes at the end, so the earlier queries see
// the input's own content.
const char* const kPaths[] = {"ModelName/val",
                              "ModelName/opt",
                              "Support/val",
                              "PaperWidth/Default/val",
                              "PaperWidth/80mm/Standard/PrintableArea/val",
                              "a//b",
                              "/x",
                              "x/",
                              "",
                              "DPI"};
const DWORD kKeys[] = {0x1,       0x10001,    0x3,     0x4,        0x10004,    0x106,
                       0x10206,   0x103,      0x1FF,   0xF0010300, 0xF0020300, 0x401,
                       0x1010407, 0xF0010501, 0x10600, 0xF0010000, 0x700,      0xFFFFFFFF};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CJSONParser doc;
    const std::vector<BYTE> text(data, data + size);
    int r = doc.Parse(text);
    check(r == 1 || r == -1);
    if (r != 1) {
        // A refused text must leave no document behind, not even a partial one.
        check(!doc.HasDocument());
        return 0;
    }
    std::string out;
    for (const char* p : kPaths) {
        int g = doc.GetString(p, out);
        check(g == 1 || g == -1 || g == -2 || g == -3 || g == -4);
        // out is shared by all the paths and also passed to GetArrayString below, so a failed
        // GetString has to clear it or an earlier value would show here.
        check(g == 1 || out.empty());
        // Starting at -1 makes the check fail unless GetArraySize sets the count even for a path
        // that is absent or no array.
        int count = -1;
        doc.GetArraySize(p, &count);
        check(count >= 0);
        doc.GetArrayString(p, 0, "val", out);
    }
    std::string path;
    for (DWORD key : kKeys)
        if (BuildModelKeyPath(key, &doc, path)) doc.GetString(path + "/val", out);

    std::vector<BYTE> serial;
    // Serialize must agree with HasDocument: 1 with a document, -4 without one.
    const bool hadDocument = doc.HasDocument();
    check(doc.Serialize(serial) == (hadDocument ? 1 : -4));
    if (hadDocument) {
        CJSONParser again;
        check(again.Parse(serial) == 1);
        // Adding may be refused, so only a reported success requires the value to read back.
        if (doc.AddString("FuzzAdded/Key", "v") == 1) {
            check(doc.GetString("FuzzAdded/Key", out) == 1 && out == "v");
            check(doc.Remove("FuzzAdded/Key") == 0x7FFFFFFF);
        }
    }
    return 0;
}
