/*
 * Complex arithmetic on doubles in which each value carries its polar form beside its real and
 * imaginary parts. The operators and the exponential and hyperbolic functions build their results
 * through the two-argument constructor, which works out modulus and argument afresh. The free
 * function that does this can also be called without an object.
 */
#include "ComplexNum.h"

#include <cmath>
#include <numbers>

namespace {
// Absolute tolerance within which x, and then y, counts as zero.
const double kZero = 1e-10;
}  // namespace

void ComplexModulusArgument(double x, double y, double& modulus, double& argument) {
  modulus = std::sqrt(x * x + y * y);
  if (-kZero <= x && x <= kZero) {
    if (-kZero <= y && y <= kZero)
      argument = 0;
    else
      argument = y > kZero ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    return;
  }
  // q lies between 0 and pi/2, and the signs of x and y place it in a quadrant: x = -1, y = 1
  // gives q = pi/4 and argument 3 pi/4.
  const double q = std::atan(std::fabs(y / x));
  if (x < 0)
    argument = y >= 0 ? std::numbers::pi - q : std::numbers::pi + q;
  else
    argument = y < 0 ? 2 * std::numbers::pi - q : q;
}

CComplexNum::CComplexNum() : re(0), im(0), modulus(0), argument(0) {}

CComplexNum::CComplexNum(double re_, double im_) : re(re_), im(im_), modulus(0), argument(0) {
  CalculateComplexNumber();
}

void CComplexNum::CalculateComplexNumber() { ComplexModulusArgument(re, im, modulus, argument); }

CComplexNum CComplexNum::operator+(const CComplexNum& o) const {
  return CComplexNum(re + o.re, im + o.im);
}

CComplexNum CComplexNum::operator-(const CComplexNum& o) const {
  return CComplexNum(re - o.re, im - o.im);
}

CComplexNum CComplexNum::operator*(const CComplexNum& o) const {
  return CComplexNum(re * o.re - im * o.im, re * o.im + im * o.re);
}

CComplexNum CComplexNum::operator/(const CComplexNum& o) const {
  const double p = re, q = im, r = o.re, s = o.im;
  // A divisor of exactly zero yields zero instead of infinities or NaN, which also covers Th when
  // Ch is exactly zero.
  if (r == 0 && s == 0) return CComplexNum();
  const double den = r * r + s * s;
  return CComplexNum((r * p + s * q) / den, (r * q - s * p) / den);
}

CComplexNum CComplexNum::Exp() const {
  const double e = std::exp(re);
  return CComplexNum(e * std::cos(im), e * std::sin(im));
}

CComplexNum CComplexNum::Sh() const {
  const double ep = std::exp(re), en = std::exp(-re);
  const CComplexNum A(ep * std::cos(im) / 2, ep * std::sin(im) / 2);
  const CComplexNum B(en * std::cos(-im) / 2, en * std::sin(-im) / 2);
  return A - B;
}

CComplexNum CComplexNum::Ch() const {
  const double ep = std::exp(re), en = std::exp(-re);
  const CComplexNum A(ep * std::cos(im) / 2, ep * std::sin(im) / 2);
  const CComplexNum B(en * std::cos(-im) / 2, en * std::sin(-im) / 2);
  return A + B;
}

CComplexNum CComplexNum::Th() const { return Sh() / Ch(); }
