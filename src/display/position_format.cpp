#include "display/position_format.h"

#include <cmath>
#include <cstdio>

#include "console/text_format.h"
#include "display/page_text.h"

namespace {

// Whole degrees, whole minutes of the remainder and ten-thousandths of the minute remainder,
// each truncated. Kept in doubles (printed with no decimals) so that no value, however
// large, is converted to an integer type.
void format_angle(double magnitude, const char* format, char hemisphere, char* text,
                  std::size_t size) {
  double degrees = std::trunc(magnitude);
  double minutes_total = (magnitude - degrees) * 60.0;
  double minutes = std::trunc(minutes_total);
  double fraction = std::trunc((minutes_total - minutes) * 10000.0);
  format_text(text, size, format, hemisphere, degrees, minutes, fraction);
}

}  // namespace

// The hemisphere letter comes from the sign and the digits from the magnitude; fabs also turns
// a negative zero (a zero read with a southern or western sign) into 0, which would otherwise
// print as "-0".
void format_latitude(double latitude, char* text, std::size_t size) {
  char hemisphere = latitude >= 0 ? 'N' : 'S';
  format_angle(std::fabs(latitude), " %c%2.0f" DEGREE_SIGN "%02.0f.%04.0f'",
               hemisphere, text, size);
}

void format_longitude(double longitude, char* text, std::size_t size) {
  char hemisphere = longitude >= 0 ? 'E' : 'W';
  format_angle(std::fabs(longitude), "%c%3.0f" DEGREE_SIGN "%02.0f.%04.0f'",
               hemisphere, text, size);
}
