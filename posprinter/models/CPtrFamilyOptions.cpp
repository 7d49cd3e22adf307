/*
 * Answers option reads, writes and name queries from a list that ties each id to a LONG held
 * elsewhere, and passes ids not in the list to CPtrOptions.
 */
#include "posprinter/models/CPtrFamilyOptions.h"

namespace posprinter {

void CPtrFamilyOptions::AddFamilyOption(LONG id, const char* name, LONG& value)
{
    // Stores the address, so the variable must outlive this entry.
    m_familyOptions.push_back({id, name, &value});
}

const CPtrFamilyOptions::FamilyOption* CPtrFamilyOptions::Find(LONG id) const
{
    // The first match wins if an id was added twice.
    for (const FamilyOption& o : m_familyOptions)
        if (o.id == id) return &o;
    return nullptr;
}

LONG CPtrFamilyOptions::GetOption(LONG id, LONG* value)
{
    const FamilyOption* o = Find(id);
    if (!o) return CPtrOptions::GetOption(id, value);
    // A null pointer still returns 0, which lets a caller merely ask whether the id exists.
    if (value) *value = *o->value;
    return 0;
}

LONG CPtrFamilyOptions::SetOption(LONG id, LONG value, LONG persist)
{
    const FamilyOption* o = Find(id);
    if (!o) return CPtrOptions::SetOption(id, value, persist);
    return WriteFamilyOption(o->name, *o->value, value, persist);
}

LONG CPtrFamilyOptions::GetOptionName(LONG id, std::u16string& name)
{
    const FamilyOption* o = Find(id);
    if (!o) return CPtrOptions::GetOptionName(id, name);
    // The names are ASCII.
    name.assign(o->name, o->name + std::char_traits<char>::length(o->name));
    return 0;
}

}   // namespace posprinter
