#include "posprinter2/models/compact/pocket1/CPtrPocket1Rcmd.h"

namespace posprinter2 {

CPtrPocket1Rcmd::~CPtrPocket1Rcmd() = default;

}   // namespace posprinter2
