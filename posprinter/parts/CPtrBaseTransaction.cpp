/*
 * Keeps the defaulted destructor's definition out of the class body.
 */
#include "posprinter/parts/CPtrBaseTransaction.h"

namespace posprinter {

CPtrBaseTransaction::~CPtrBaseTransaction() = default;

}   // namespace posprinter
