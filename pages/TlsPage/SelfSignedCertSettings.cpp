#include "pages/TlsPage/SelfSignedCertSettings.h"

namespace tlspage {}   // namespace tlspage
