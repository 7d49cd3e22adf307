/*
 * Only the destructor is defined here; how bitmaps are chosen is inherited.
 */
#include "posprinter/models/slip/y3k/CPtrY3kBitmapCreator.h"

namespace posprinter {

CPtrY3kBitmapCreator::~CPtrY3kBitmapCreator() = default;

}   // namespace posprinter
