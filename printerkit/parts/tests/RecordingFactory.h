// The part makers of a test's recording instance factory, for the control-structure tests of the
// services: in a class derived from a service's CPtrCommonInstanceFactory with the members
// `created`, `released` (kind names in order) and `failing` (a kind name), each use overrides one
// kind's Create and Release, records both by kind and makes nothing for the failing kind.
// Params: the maker's parameter list; Args: the same names as its argument list.
#pragma once

#define PTRKIT_RECORD_PART(Kind, Type, Params, Args)                                                         \
    Type* Create##Kind Params override                                                                       \
    {                                                                                                        \
        if (failing == #Kind) return nullptr;                                                                \
        Type* p = CPtrCommonInstanceFactory::Create##Kind Args;                                              \
        if (p) created.push_back(#Kind);                                                                     \
        return p;                                                                                            \
    }                                                                                                        \
    void Release##Kind(Type* p) override                                                                     \
    {                                                                                                        \
        if (p) released.push_back(#Kind);                                                                    \
        CPtrCommonInstanceFactory::Release##Kind(p);                                                         \
    }
