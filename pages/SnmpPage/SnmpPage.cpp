// The SNMP page's module: its application object makes the controller when the module is loaded
// and deletes it when the module goes.
#include "pages/SnmpPage/SNMP12View.h"

namespace {
using CSnmpPage = pagekit::PageModule<CSNMP12ViewCtrl>;
CSnmpPage thePage;
}   // namespace
