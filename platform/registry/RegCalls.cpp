// The calls, shared by the wide and narrow forms.
#include "platform/registry/RegInternal.h"

#include "platform/registry/RegHive.h"


namespace plat::reg {

LSTATUS openKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    sam = normalizeAccess(sam);
    Target t;
    if (LSTATUS st = resolve(key, subKey, sam, &t)) return st;
    return t.hive->readPath(t.path, [&](RegNode& root) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n) return ERROR_FILE_NOT_FOUND;
        if ((sam & kWriteRights) && !mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        *result = newHandle(t, root, sam);
        return ERROR_SUCCESS;
    });
}

LSTATUS createKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result, LPDWORD disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    sam = normalizeAccess(sam);
    Target t;
    if (LSTATUS st = resolve(key, subKey, sam, &t)) return st;
    auto openExisting = [&](RegNode& root) -> LSTATUS {
        if ((sam & kWriteRights) && !mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        *result = newHandle(t, root, sam);
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    };
    bool exists = false;
    LSTATUS st = t.hive->readPath(t.path, [&](RegNode& root) -> LSTATUS {
        if (!root.find(t.path, t.path.size())) return ERROR_SUCCESS;
        exists = true;
        return openExisting(root);
    });
    if (st != ERROR_SUCCESS || exists) return st;
    if (!t.predefined && !(t.handleAccess & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        if (root.find(t.path, t.path.size())) return openExisting(root);
        if (!t.predefined && !root.find(t.path, t.baseLength)) return ERROR_KEY_DELETED;
        if (!mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        const std::string user = identity().user;
        RegNode* n = &root;
        for (const auto& part : t.path) {
            bool created = false;
            n = n->childOrCreate(part, &created);
            if (created) {
                n->security.owner = user;
                changed = true;
            }
        }
        *result = newHandle(t, root, sam);
        if (disposition) *disposition = REG_CREATED_NEW_KEY;
        return ERROR_SUCCESS;
    });
}

LSTATUS queryValue(HKEY key, const char16_t* name, LPDWORD type, std::vector<BYTE>* data)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE)) return st;
    return t.hive->readPath(t.path, [&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        RegValue* v = n->value(name ? std::u16string_view(name) : std::u16string_view());
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        *data = v->data;
        return ERROR_SUCCESS;
    });
}

LSTATUS setValue(HKEY key, const char16_t* name, DWORD type, std::vector<BYTE> data)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_SET_VALUE)) return st;
    std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    if (n.size() > 16383 || !storableName(n) || data.size() > kMaxValueBytes) return ERROR_INVALID_PARAMETER;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* node = root.find(t.path, t.path.size());
        if (!node && !t.predefined) return ERROR_KEY_DELETED;
        if (t.predefined && !mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        if (!node) {   // HKCR before its first registration
            node = &root;
            for (const auto& part : t.path) node = node->childOrCreate(part, nullptr);
        }
        node->setValue(n, type, std::move(data));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS deleteKey(HKEY key, const char16_t* subKey, REGSAM sam, DeleteScope scope)
{
    const bool tree = scope == DeleteScope::Tree;
    Target t;
    if (LSTATUS st = resolve(key, subKey, normalizeAccess(sam), &t)) return st;
    bool self = !subKey || !*subKey;
    if (tree && !t.predefined && !(t.handleAccess & (KEY_SET_VALUE | KEY_DELETE | KEY_CREATE_SUB_KEY)))
        return ERROR_ACCESS_DENIED;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n) return self && !t.predefined ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
        if (!mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        if (tree && self) {
            changed = !n->values.empty() || !n->children.empty();
            n->clearValues();
            n->clearChildren();
            return ERROR_SUCCESS;
        }
        if (t.path.empty() || (self && t.predefined))
            return ERROR_ACCESS_DENIED;   // a hive root (or HKCR itself) cannot go
        if (!tree && !n->children.empty()) return ERROR_ACCESS_DENIED;
        RegNode* parent = root.find(t.path, t.path.size() - 1);
        parent->removeChild(t.path.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS enumKey(HKEY key, DWORD index, std::u16string* name, FILETIME* time)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_ENUMERATE_SUB_KEYS)) return st;
    EnumCursor cursor = takeCursor(key);
    LSTATUS st = t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (index >= n->children.size()) return ERROR_NO_MORE_ITEMS;
        *name = cursor.seek(t.hive, n, index)->second->name;
        if (time) *time = t.hive->lastWriteTime();
        return ERROR_SUCCESS;
    });
    keepCursor(key, cursor);
    return st;
}

LSTATUS subKeyNames(HKEY key, std::vector<std::u16string>* names)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_ENUMERATE_SUB_KEYS)) return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        names->reserve(n->children.size());
        for (const auto& [folded, child] : n->children) names->push_back(child->name);
        return ERROR_SUCCESS;
    });
}

}   // namespace plat::reg
