// Class registration in HKEY_CLASSES_ROOT and the conversions between class ids, their text and
// ProgIDs.
//
//   HKCR\<ProgID>                         (default) = description
//   HKCR\<ProgID>\CLSID                   (default) = {class id}
//   HKCR\CLSID\{class id}                 (default) = description
//   HKCR\CLSID\{class id}\InprocServer32  (default) = absolute module path, ThreadingModel
//   HKCR\CLSID\{class id}\ProgID          (default) = ProgID
#pragma once

#include "platform/com/Unknown.h"

#include <optional>
#include <string>
#include <string_view>

// CO_E_CLASSSTRING when the ProgID is not registered (or malformed).
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// The ProgID in task memory (CoTaskMemFree); REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
// "{...}" text, or a registered ProgID; CO_E_CLASSSTRING otherwise.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// "{...}" text only; E_INVALIDARG otherwise.
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
// The "{...}" text in task memory (CoTaskMemFree).
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

namespace plat::com {

struct InprocServerEntry {
    CLSID clsid{};
    std::u16string progId;                          // may be empty
    std::u16string description;                     // empty: the ProgID
    std::string modulePath;                         // absolute
    std::u16string threadingModel = u"Apartment";   // empty: no ThreadingModel value
};

// Writes the keys above. E_INVALIDARG for a relative module path or a ProgID that is empty, longer
// than 39 characters, or holds a backslash; SELFREG_E_CLASS when the registry refuses a write.
HRESULT registerInprocServer(const InprocServerEntry& entry);
// Removes the class key, and the ProgID key when it still names this class. Keys already absent
// count as removed; SELFREG_E_CLASS when the registry refuses.
HRESULT unregisterInprocServer(const CLSID& clsid, std::u16string_view progId);

// InprocServer32's default value of the class, when registered.
std::optional<std::string> registeredServerPath(const CLSID& clsid);
std::optional<std::u16string> registeredThreadingModel(const CLSID& clsid);
bool isValidProgId(std::u16string_view progId);

}   // namespace plat::com
