// CComplexNum: a complex number that always carries its modulus and argument.
// The argument lies in [0, 2π); parts within 1e-10 of zero count as zero.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CComplexNum {
 public:
  CComplexNum();
  CComplexNum(double re, double im);
  CComplexNum(const CComplexNum&) = default;
  CComplexNum& operator=(const CComplexNum&) = default;
  ~CComplexNum() = default;

  CComplexNum operator+(const CComplexNum& other) const;
  CComplexNum operator-(const CComplexNum& other) const;
  CComplexNum operator*(const CComplexNum& other) const;
  // Division by exactly 0 + 0j gives 0 + 0j.
  CComplexNum operator/(const CComplexNum& other) const;

  CComplexNum Exp() const;
  CComplexNum Sh() const;
  CComplexNum Ch() const;
  CComplexNum Th() const;

  double re;
  double im;
  double modulus;
  double argument;

 private:
  void CalculateComplexNumber();
};

// Modulus and argument (in [0, 2π)) of x + yj by the library's argument rule.
AFX_EXT_API void ComplexModulusArgument(double x, double y, double& modulus, double& argument);
