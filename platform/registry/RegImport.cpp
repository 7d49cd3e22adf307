// Import and export of .reg texts.
#include "platform/registry/RegInternal.h"

#include "platform/base/Strings.h"
#include "platform/registry/RegHive.h"
#include "platform/registry/RegText.h"

namespace plat {

namespace {

using reg::RegNode;
using reg::RegStatement;
using reg::Target;

// Turns .reg text into hive changes, and a key's tree back into text. An import parses the text
// into statements, groups them into blocks with resolved targets, and then edits the trees inside
// Hive::write. No hive is touched until the full text has parsed and resolved, but each run of
// blocks on one hive is saved by itself, so a failure in a later run leaves the earlier ones
// written. Blocks point into the statement vector, which must outlive them unchanged.
struct ImportBlock {
    Target target;
    bool remove = false;
    int line = 0;
    std::u16string name;   // as written, for messages
    std::vector<const RegStatement*> values;
};

RegTextResult failText(LSTATUS st, int line, const std::string& what)
{
    RegTextResult r;
    r.status = st;
    r.message = (line ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return r;
}

std::string describe(LSTATUS st)
{
    switch (st) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_BAD_PATHNAME: return "bad key name";
    case ERROR_INVALID_PARAMETER:
        return "invalid name (a part longer than 255 characters or holding a line break, or a key deeper "
               "than " +
            std::to_string(kMaxKeyDepth) + " levels)";
    case ERROR_REGISTRY_CORRUPT: return "the hive file is damaged";
    case ERROR_REGISTRY_IO_FAILED: return "the hive file cannot be read or written";
    case ERROR_REGISTRY_QUOTA_LIMIT:
        return "the hive would grow larger than " + std::to_string(kMaxHiveBytes >> 20) + " MiB";
    default: return "error " + std::to_string(st);
    }
}

// One block per key line, holding the value lines that follow it.
RegTextResult collectBlocks(const std::vector<RegStatement>& sts, RegView view,
                            std::vector<ImportBlock>* blocks)
{
    for (const auto& s : sts) {
        using K = RegStatement::Kind;
        if (s.kind != K::Key && s.kind != K::DeleteKey) {
            // A value line ahead of the first key line has no block to join and is passed over.
            if (!blocks->empty()) blocks->back().values.push_back(&s);
            continue;
        }
        auto parsed = parseRegistryPath(s.path);
        if (!parsed) return failText(ERROR_BAD_PATHNAME, s.line, "unknown root in '" + toUtf8(s.path) + "'");
        ImportBlock b;
        b.remove = s.kind == K::DeleteKey;
        b.line = s.line;
        b.name = s.path;
        if (LSTATUS st = reg::resolve(parsed->first, parsed->second.c_str(), reg::viewFlags(view), &b.target))
            return failText(st, s.line, describe(st) + ": " + toUtf8(s.path));
        // applyBlock relies on this too: it takes the last element of a removed key's path, which
        // an empty path lacks.
        if (b.remove && b.target.path.empty())
            return failText(ERROR_ACCESS_DENIED, s.line, "a hive root cannot be deleted");
        blocks->push_back(std::move(b));
    }
    return {};
}

// Applies one block to the tree of its hive; *result says why when it fails.
LSTATUS applyBlock(const ImportBlock& blk, RegNode& root, const std::string& user, bool& changed,
                   RegTextResult* result)
{
    const Target& t = blk.target;
    // Deleting a key that is not there succeeds, before any rights check and without marking the
    // tree changed.
    if (blk.remove && !root.find(t.path, t.path.size())) return ERROR_SUCCESS;
    // Rights are judged on the tree as the earlier blocks of this run have left it.
    if (!reg::mayWrite(t.kind, root, t.path)) {
        *result = failText(ERROR_ACCESS_DENIED, blk.line, "access denied: " + toUtf8(blk.name));
        return ERROR_ACCESS_DENIED;
    }
    // Set before the first edit: if a later block fails, this flag makes Hive::write discard the
    // edited tree instead of serving it to the next reader.
    changed = true;
    if (blk.remove) {
        // For A\B\C this finds A\B and removes C from it. The parent is there because the full
        // path was found above.
        root.find(t.path, t.path.size() - 1)->removeChild(t.path.back());
        return ERROR_SUCCESS;
    }
    RegNode* n = &root;
    for (const auto& part : t.path) {
        bool created = false;
        // With only A present, a block for A\B\C creates B and C. Those two get the importing user
        // as owner, while A keeps its own.
        n = n->childOrCreate(part, &created);
        if (created) n->security.owner = user;
    }
    // Applied in the order of the text, so the last of several lines for one name wins.
    for (const auto* v : blk.values) {
        if (v->kind == RegStatement::Kind::Value)
            n->setValue(v->name, v->type, v->data);
        else
            n->removeValue(v->name);
    }
    return ERROR_SUCCESS;
}

}   // namespace

RegTextResult importRegistryText(std::string_view text, RegView view)
{
    if (text.size() > kMaxHiveBytes)
        return failText(ERROR_BAD_FORMAT, 0,
                        "the text is larger than " + std::to_string(kMaxHiveBytes >> 20) + " MiB");
    std::vector<RegStatement> sts;
    if (RegTextResult r = reg::parseRegText(text, reg::RegTextSource::Import, &sts);
        r.status != ERROR_SUCCESS)
        return r;
    std::vector<ImportBlock> blocks;
    if (RegTextResult r = collectBlocks(sts, view, &blocks); r.status != ERROR_SUCCESS) return r;

    // Consecutive blocks of one hive are applied in one rewrite; a failure leaves that hive as it was.
    const std::string user = reg::identity().user;
    for (size_t i = 0; i < blocks.size();) {
        // Blocks on hives X, X, Y, X make three rewrites: the first two together, then one each.
        // The last X is not merged with the first run, which keeps the order of the text.
        size_t end = i;
        while (end < blocks.size() && blocks[end].target.hive == blocks[i].target.hive) ++end;
        RegTextResult result;
        LSTATUS st = blocks[i].target.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
            for (size_t b = i; b < end; ++b)
                if (LSTATUS s = applyBlock(blocks[b], root, user, changed, &result)) return s;
            return ERROR_SUCCESS;
        });
        // applyBlock fills in result with the exact line. A failure to lock, load or save leaves
        // it unset, so the message names the first line of the run.
        if (st != ERROR_SUCCESS) return result.status ? result : failText(st, blocks[i].line, describe(st));
        i = end;
    }
    return {};
}

RegTextResult exportRegistryText(HKEY root, std::u16string_view path, std::string* text, RegView view)
{
    std::u16string p(path);
    while (!p.empty() && p.back() == u'\\') p.pop_back();
    Target t;
    if (LSTATUS st = reg::resolve(root, p.c_str(), reg::viewFlags(view), &t))
        return failText(st, 0, describe(st));
    std::u16string display = registryRootName(root);
    // Exported key lines start with a root's name, so an opened key is refused even when it
    // resolves.
    if (display.empty()) return failText(ERROR_INVALID_HANDLE, 0, "not a root key");
    if (!p.empty()) display += u"\\" + p;
    std::string out = reg::kRegTextHeader;
    out += "\n";
    LSTATUS st = t.hive->read([&](RegNode& r) -> LSTATUS {
        RegNode* n = r.find(t.path, t.path.size());
        if (!n) return ERROR_FILE_NOT_FOUND;
        reg::writeTree(out, *n, display, false);
        return ERROR_SUCCESS;
    });
    if (st != ERROR_SUCCESS) return failText(st, 0, describe(st) + ": " + toUtf8(display));
    out += "\n";
    // Moved out only at the end, so a failed export leaves the caller's string as it was.
    if (text) *text = std::move(out);
    return {};
}

}   // namespace plat
