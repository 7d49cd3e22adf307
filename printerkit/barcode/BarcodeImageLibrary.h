// The symbol-image library as the builders reach it: BarcodeImageLib.so from the folder of the
// module that holds this code, loaded once per process and kept. Only a regular file (not a link)
// that neither group nor others may write is loaded (parts/TrustedLibrary).
#pragma once

#include "outside/BarcodeImageLib/BarcodeImageLib.h"

#include <string>

namespace printerkit::barcodelib {

// The library's entry, or null when the library or its export is missing or the library is refused
// (asked again next time).
MakeBarcodeFn Entry();
// The folder the library is loaded from: the service module's own, unless a test names another.
std::string Folder();
void SetFolderForTesting(const std::string& folder);

}   // namespace printerkit::barcodelib
