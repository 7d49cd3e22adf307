// What the self-signed certificate dialog opens on in its headless test and in its pictures: the
// printer's address keys that the default common names come from (read only: the dialog never
// writes the printer's data) and a record as a printer reports it, no renewal asked for.
#pragma once

#include "pagekit/tests/MapParser.h"
#include "pages/TlsPage/SelfSignedCertSettings.h"

namespace tlstest {

inline void fillSamplePrinter(pvtest::MapParser& printer)
{
    printer.values = {{"Setting/EthSts/MACAddress", "00:26:AB:12:34:56"},
                      {"Setting/TcpIpCfg/IpV4/Ip", "10.0.0.5"}};
    printer.readOnly = true;
}

inline tlspage::SelfSignedCertSettings sampleRecord()
{
    tlspage::SelfSignedCertSettings record;
    record.organization = "TALVO";
    record.notBefore = "2026-01-01 00:00:00";
    record.notBeforeRange = "2000-01-01 00:00:00,2037-12-31 23:59:59";
    record.validityPeriod = 10;
    record.commonNameMaxLength = 255;
    return record;
}

}   // namespace tlstest
