// The options a model family keeps beside the common ones (ids from 35): each under its own name
// in the device key, read by the family at construction and held in its member. Once a family adds
// one, GetOption, SetOption and GetOptionName answer for its id; every other id goes to the common
// options.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrOptions.h"

#include <vector>

namespace posprinter {

class CPtrFamilyOptions : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    LONG GetOption(LONG id, LONG* value) override;
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    LONG GetOptionName(LONG id, std::u16string& name) override;

protected:
    // The option id stands for the value kept in `value` (a member of the family's class) and for
    // the device key's value `name`.
    void AddFamilyOption(LONG id, const char* name, LONG& value);

private:
    struct FamilyOption {
        LONG id;
        const char* name;
        LONG* value;
    };
    const FamilyOption* Find(LONG id) const;

    std::vector<FamilyOption> m_familyOptions;
};

}   // namespace posprinter
