// Text to numbers, the decimal separator setting and the complex number text.
#include "numeric/NumberText.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace orb {

namespace {

// Read on every conversion; written by the program's settings only.
std::atomic<char> g_decimalSeparator{'.'};

// ASCII digits only, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII letters only; every other byte, UTF-8 among them, comes back unchanged.
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper-case Word occurs in S, in any case.
bool ContainsNoCase(std::string_view S, std::string_view Word) {
  // Only S is folded, so Word must already be upper case. An empty Word matches at once and gives
  // true.
  for (std::size_t i = 0; i + Word.size() <= S.size(); ++i) {
    std::size_t k = 0;
    while (k < Word.size() && ToUpper(S[i + k]) == Word[k]) ++k;
    if (k == Word.size()) return true;
  }
  return false;
}

// The bounds test comes first, so substr is never called with At past the end; an At beyond S
// simply gives false.
bool StartsWithNoCase(std::string_view S, std::size_t At, std::string_view Word) {
  return At + Word.size() <= S.size() && ContainsNoCase(S.substr(At, Word.size()), Word);
}

// "'S' is not a valid <Kind> value", S shown with VisibleText.
[[noreturn]] void RaiseNotValid(std::string_view S, const char* Kind) {
  std::string msg = "'";
  msg += VisibleText(S);
  msg += "' is not a valid ";
  msg += Kind;
  msg += " value";
  ERaise(msg);
}

[[noreturn]] void RaiseInvalidFloat(std::string_view S) { RaiseNotValid(S, "floating point"); }

// Lengths and positions of the 1-based interface fit an int.
int CheckedLength(std::string_view S) {
  // Sizes of INT_MAX and above are refused, so positions up to length + 1, the end marker of
  // ReadCplxToken, still fit an int.
  if (S.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
    ERaise("String too long");
  return static_cast<int>(S.size());
}

}  // namespace

// Relaxed order is enough: the separator is a single char and no other data is published with it.
char DecimalSeparator() { return g_decimalSeparator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char Sep) {
  if (Sep != '.' && Sep != ',') ERaise("Decimal separator must be '.' or ','");
  g_decimalSeparator.store(Sep, std::memory_order_relaxed);
}

// Accepts spaces, an optional sign, digits with at most one DecimalSep, an optional exponent, then
// spaces only. Value is written only on success.
bool TryStrToFloat(std::string_view S, double& Value, char DecimalSep) {
  const std::size_t n = S.size();
  std::size_t i = 0;
  while (i < n && S[i] == ' ') ++i;
  // The sign is removed here and applied at the end, so from_chars sees unsigned text and "-0"
  // gives -0.0.
  const bool negative = i < n && S[i] == '-';
  if (i < n && (S[i] == '-' || S[i] == '+')) ++i;
  const std::size_t start = i;
  // Decimal position of the leading nonzero digit, for out-of-range results.
  long long lead = 0;
  // lead counts integer digits from the first nonzero one. Leading zeros after the separator count
  // down: "123.4" gives 3, "0.001" gives -2.
  bool nonzero = false;
  std::size_t digits = 0;
  for (; i < n && IsDigit(S[i]); ++i, ++digits) {
    if (S[i] != '0') nonzero = true;
    if (nonzero) ++lead;
  }
  std::size_t point = std::string_view::npos;
  if (i < n && S[i] == DecimalSep) {
    point = i++;
    for (; i < n && IsDigit(S[i]); ++i, ++digits) {
      if (!nonzero && S[i] != '0') nonzero = true;
      if (!nonzero) --lead;
    }
  }
  // At least one mantissa digit is needed, so ".", "e5" and "" fail.
  if (digits == 0) return false;
  long long exponent = 0;
  if (i < n && (S[i] == 'E' || S[i] == 'e')) {
    ++i;
    const bool negExp = i < n && S[i] == '-';
    if (i < n && (S[i] == '-' || S[i] == '+')) ++i;
    const std::size_t expStart = i;
    for (; i < n && IsDigit(S[i]); ++i) {
      // Accumulation stops once the exponent reaches 100000, so the value stays at most 999999 and
      // cannot overflow. Any such exponent is out of range anyway.
      if (exponent < 100000) exponent = exponent * 10 + (S[i] - '0');
    }
    // "1e" fails: an exponent marker needs digits.
    if (i == expStart) return false;
    if (negExp) exponent = -exponent;
  }
  const std::size_t stop = i;
  while (i < n && S[i] == ' ') ++i;
  // Anything but trailing spaces rejects the text. A '.' under a ',' setting stops the scan and
  // fails here.
  if (i != n) return false;

  // from_chars reads '.' only: other separators go through a copy.
  const char* first = S.data() + start;
  const char* last = S.data() + stop;
  char local[128];
  std::string copy;
  // The copy is made only when a non-'.' separator was actually found. Text of up to 128 chars
  // uses the stack buffer; longer text goes to the heap.
  if (point != std::string_view::npos && DecimalSep != '.') {
    char* buf = local;
    if (stop - start > sizeof local) {
      copy.assign(first, last);
      buf = copy.data();
    } else {
      std::copy(first, last, buf);
    }
    buf[point - start] = '.';
    first = buf;
    last = buf + (stop - start);
  }
  double v = 0;
  // The grammar above has already excluded hex, inf and nan, which the general format would not
  // take anyway.
  const auto res = std::from_chars(first, last, v, std::chars_format::general);
  // from_chars leaves v untouched when out of range, so the magnitude decides. "0.001e400" gives
  // -2 + 400 > 0, hence INF; "1e-400" gives 1 - 400, hence 0.
  if (res.ec == std::errc::result_out_of_range) {
    v = lead + exponent > 0 ? INF : 0.0;
  } else if (res.ec != std::errc() || res.ptr != last) {
    return false;
  }
  Value = negative ? -v : v;
  return true;
}

double StrToFloat(std::string_view S, char DecimalSep) {
  double v = 0;
  if (!TryStrToFloat(S, v, DecimalSep)) RaiseInvalidFloat(S);
  return v;
}

std::string SampleToStr(double X, int Digits) { return FloatToStrGeneral(X, 15, Digits); }

std::string FormatSample(std::string_view Format, double X) { return FormatFloat(Format, X); }

namespace {

// The imaginary part of a complex text after a real part (or alone when
// First), where the general format stands in for the value.
void AppendImagGeneral(std::string& Out, double Im, int Digits, bool First) {
  // -1 is written as "-i", 1 as "i", or "+i" after a real part. Any other value is formatted in
  // full, e.g. re 3, im 2 gives "3+2i".
  if (Im == -1) {
    Out += "-i";
    return;
  }
  // '+' is written for every imaginary part not below zero, NaN included.
  if (!First && !(Im < 0)) Out += '+';
  if (Im != 1) AppendFloatGeneral(Out, Im, 15, Digits);
  Out += 'i';
}

}  // namespace

// A zero imaginary part gives the real text alone. A zero real part with a nonzero imaginary part
// gives "2i" rather than "0+2i".
std::string CplxToStr(const TCplx& Z, int Digits) {
  std::string s;
  if (Z.im == 0) {
    AppendFloatGeneral(s, Z.re, 15, Digits);
  } else if (Z.re != 0) {
    AppendFloatGeneral(s, Z.re, 15, Digits);
    AppendImagGeneral(s, Z.im, Digits, false);
  } else {
    AppendImagGeneral(s, Z.im, Digits, true);
  }
  return s;
}

std::string FormatCplx(const TCplx& Z, std::string_view RealFormat, std::string_view CplxFormat) {
  // Either format empty falls back to the general form with Digits 0.
  if (RealFormat.empty() || CplxFormat.empty()) return CplxToStr(Z, 0);
  std::string s;
  if (Z.im == 0) {
    AppendFormatFloat(s, RealFormat, Z.re);
    return s;
  }
  const bool first = Z.re == 0;
  if (!first) AppendFormatFloat(s, RealFormat, Z.re);
  // Finite imaginary parts use CplxFormat only; no '+' or 'i' is added by this code. NaN and
  // infinities take the general form with its sign and unit.
  if (!IsNanOrInf(Z.im)) {
    AppendFormatFloat(s, CplxFormat, Z.im);
  } else {
    AppendImagGeneral(s, Z.im, 0, first);
  }
  return s;
}

// Three tries in order: the current separator, then NAN or INF anywhere in S (any '-' anywhere
// makes it negative), then the other separator. So "1,5" reads as 1.5 under '.'.
bool TryStrToVal(std::string_view S, double& Value) {
  const char sep = DecimalSeparator();
  if (TryStrToFloat(S, Value, sep)) return true;
  const bool minus = S.find('-') != std::string_view::npos;
  if (ContainsNoCase(S, "NAN")) {
    Value = minus ? -NaN : NaN;
    return true;
  }
  if (ContainsNoCase(S, "INF")) {
    Value = minus ? -INF : INF;
    return true;
  }
  return TryStrToFloat(S, Value, OtherDecimalSeparator(sep));
}

double StrToVal(std::string_view S) {
  double v = 0;
  if (TryStrToVal(S, v)) return v;
  // The message quotes S upper-cased.
  std::string upper(S);
  for (char& c : upper) c = ToUpper(c);
  RaiseInvalidFloat(upper);
}

double StrToSample(std::string_view S) { return StrToVal(S); }

// The sign goes before a "$" or "0x" hex prefix. No trailing spaces are allowed, and hex is not
// wrapped: "$FFFFFFFF" is rejected, not taken as -1.
int StrToInt(std::string_view S) {
  std::size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  const bool negative = i < S.size() && S[i] == '-';
  if (i < S.size() && (S[i] == '-' || S[i] == '+')) ++i;
  int base = 10;
  if (i < S.size() && S[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  const std::size_t start = i;
  std::int64_t v = 0;
  for (; i < S.size(); ++i) {
    const char c = S[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      d = (c | 0x20) - 'a' + 10;
    } else {
      break;
    }
    v = v * base + d;
    // Stopping just past INT32_MAX + 1 keeps v far from int64 overflow. The leftover digits then
    // fail the i != S.size() test.
    if (v > std::int64_t(INT32_MAX) + 1) break;
  }
  // The range is -2147483648..2147483647. Negating v = 2^31 is done in int64, where it fits.
  if (i == start || i != S.size() || v > std::int64_t(INT32_MAX) + (negative ? 1 : 0))
    RaiseNotValid(S, "integer");
  return static_cast<int>(negative ? -v : v);
}

double StrToFloatOtherSep(std::string_view S) {
  return StrToFloat(S, OtherDecimalSeparator(DecimalSeparator()));
}

namespace {

// The first lower-case "i" that is not the start of "inf" or "infinity" (in
// any case), npos when there is none.
std::size_t FindImaginaryUnit(std::string_view S) {
  // Only a lower-case 'i' counts as the unit. "inf" is skipped by 3 and "infinity" by 8, so
  // "-inf+2i" gives 6.
  std::size_t j = 0;
  while (j < S.size()) {
    if ((S[j] == 'i' || S[j] == 'I') && StartsWithNoCase(S, j + 1, "NF")) {
      j += StartsWithNoCase(S, j + 3, "INITY") ? 8 : 3;
    } else if (S[j] == 'i') {
      return j;
    } else {
      ++j;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// Text after the unit is ignored.
void StrToCplx(std::string_view S, TCplx& Z) {
  const std::size_t p = FindImaginaryUnit(S);
  if (p == std::string_view::npos) {
    Z = TCplx{StrToVal(S), 0.0};
    return;
  }
  // The sign of the imaginary part: the last '+' or '-' before the unit that
  // is not an exponent's.
  std::size_t k = std::string_view::npos;
  // A sign right after E/e belongs to an exponent. "1.5e-3-2i" splits at the second '-', while
  // "3e-2i" finds no sign and reads as 0.03i.
  for (std::size_t j = p; j-- > 0;) {
    if ((S[j] == '+' || S[j] == '-') && (j == 0 || (S[j - 1] != 'E' && S[j - 1] != 'e'))) {
      k = j;
      break;
    }
  }
  if (k == std::string_view::npos) {
    const std::string_view imText = S.substr(0, p);
    Z = TCplx{0.0, imText.empty() ? 1.0 : StrToVal(imText)};
    return;
  }
  const std::string_view imText = S.substr(k, p - k);
  // A lone "+" or "-" means ±1, so "2-i" gives 2 - 1i.
  const double im = imText.size() == 1 ? (imText[0] == '+' ? 1.0 : -1.0) : StrToVal(imText);
  const std::string_view reText = S.substr(0, k);
  double re = 0.0;
  // A real part that does not parse, or a single space, is taken as 0 with no error.
  if (!reText.empty() && reText != " " && !TryStrToVal(reText, re)) re = 0.0;
  Z = TCplx{re, im};
}

// Returns a 1-based position, 0 when not found or when SubStr is empty. An Offset below 1 raises.
int PosEx(std::string_view SubStr, std::string_view S, int Offset) {
  if (Offset < 1) ERaise("Offset < 1");
  const int length = CheckedLength(S);
  if (SubStr.empty() || static_cast<long long>(Offset) > static_cast<long long>(length) -
                                                             static_cast<long long>(SubStr.size()) +
                                                             1)
    return 0;
  const std::size_t at = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Pos is a 1-based cursor left just past the delimiter. For "1,,2+3i" with ",", calls give 1 (Pos
// 3), then 2+3i after skipping the run (Pos 8), then zero.
void ReadCplxToken(std::string_view S, int& Pos, std::string_view Delimiter, TCplx& Z) {
  const int length = CheckedLength(S);
  // Capping at S.size() + 1 keeps step within an int. An empty Delimiter gives step 0, and PosEx
  // then returns 0, so the rest of S is read.
  const int step = static_cast<int>(std::min<std::size_t>(Delimiter.size(), S.size() + 1));
  // A run of delimiters is skipped whole, also for a delimiter of several
  // characters.
  if (step > 0) {
    while (Pos >= 1 && Pos <= length - step + 1 &&
           S.compare(static_cast<std::size_t>(Pos - 1), Delimiter.size(), Delimiter) == 0)
      Pos += step;
  }
  const int q = PosEx(Delimiter, S, Pos);
  if (q > 0) {
    StrToCplx(S.substr(static_cast<std::size_t>(Pos - 1), static_cast<std::size_t>(q - Pos)), Z);
    Pos = q + step;
    return;
  }
  // An exhausted text gives C_ZERO, and Pos stays at length + 1.
  if (Pos > length) {
    Z = C_ZERO;
  } else {
    StrToCplx(S.substr(static_cast<std::size_t>(Pos - 1)), Z);
  }
  Pos = length + 1;
}

}  // namespace orb
