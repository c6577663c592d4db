// Error-free transformations in plain double arithmetic (Dekker 1971, Knuth
// TAOCP vol. 2, 4.2.2): the rounding error of a sum or a product as a double
// of its own. They need every operation rounded on its own, so a file that
// includes this header must not contract products into FMAs (the build's
// -ffp-contract=off).
#pragma once

namespace orb::kernels::error_free {

// s = fl(A + B), Err = A + B - s exactly, for any order of |A| and |B|.
[[gnu::always_inline]] inline double TwoSum(double A, double B, double& Err) {
  const double s = A + B, b = s - A;
  Err = (A - (s - b)) + (B - b);
  return s;
}

// s = fl(A + B), Err = A + B - s exactly, for |A| >= |B| or A = 0 (Dekker's
// Fast2Sum): three operations where TwoSum needs six.
[[gnu::always_inline]] inline double FastTwoSum(double A, double B, double& Err) {
  const double s = A + B;
  Err = (A - s) + B;
  return s;
}

// A = Hi + Lo, each half of 26 bits (Veltkamp), for |A| well below 2^996.
[[gnu::always_inline]] inline void Split(double A, double& Hi, double& Lo) {
  const double c = 134217729.0 * A;  // 2^27 + 1
  Hi = c - (c - A);
  Lo = A - Hi;
}

// A·B - P exactly, for P = fl(A·B), |A|, |B| well below 2^996 and no
// underflow in the partial products.
[[gnu::always_inline]] inline double TwoProdErr(double A, double B, double P) {
  double ah, al, bh, bl;
  Split(A, ah, al);
  Split(B, bh, bl);
  return ((ah * bh - P) + ah * bl + al * bh) + al * bl;
}

}  // namespace orb::kernels::error_free
