#ifndef VESK_GEOMETRY_SIZE_2D_H
#define VESK_GEOMETRY_SIZE_2D_H

#include <cmath>

namespace vesk {

// The extent of an axis-aligned rectangle; both sides are never negative.
class Size2D {
  public:
    Size2D() : M_length(0.0), M_width(0.0) {}
    Size2D(double length, double width) : M_length(std::fabs(length)), M_width(std::fabs(width)) {}

    double length() const { return M_length; }  // along x
    double width() const { return M_width; }    // along y

  private:
    double M_length;
    double M_width;
};

}  // namespace vesk

#endif
