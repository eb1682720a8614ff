#include "calc/shape.h"

namespace kolbrant {

Num& Dimensions::operator[](Field input) {
  switch (input) {
    case Field::TL1:
      return L1;
    case Field::TL2:
      return L2;
    case Field::TL3:
      return L3;
    case Field::TT1:
      return T1;
    case Field::TT2:
      return T2;
    default:
      return T3;
  }
}

}  // namespace kolbrant
