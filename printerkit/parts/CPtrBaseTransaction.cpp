/*
 * Holds the out-of-line destructor of the transaction interface.
 */
#include "printerkit/parts/CPtrBaseTransaction.h"

namespace printerkit {

CPtrBaseTransaction::~CPtrBaseTransaction() = default;

}   // namespace printerkit
