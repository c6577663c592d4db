// The chart layer's one way between numbers and text: tick labels, mark
// texts, legend values and the numbers typed into the chart editor.
#pragma once

#include <QString>
#include <string>

namespace orb::detail {

// Value written with a host-style number format ("#,##0.###", "0.00",
// "0.0E+00"); an empty format gives the shortest text that reads back the
// same. NaN and infinities read "NAN", "INF", "-INF".
QString FormatValue(const std::string& format, double value);

// Reads a number typed with "." or "," as the decimal separator; false when
// the text is no number.
bool ParseValue(const QString& text, double& value);

}  // namespace orb::detail
