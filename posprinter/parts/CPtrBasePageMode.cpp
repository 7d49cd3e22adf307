/*
 * Holds the base destructor's definition, which the page-mode parts' own destructors call last.
 */
#include "posprinter/parts/CPtrBasePageMode.h"

namespace posprinter {

CPtrBasePageMode::~CPtrBasePageMode() = default;

}   // namespace posprinter
