#include "shown/position_format.h"

#include <cmath>
#include <cstdio>

#include "console/text_format.h"
#include "shown/page_text.h"

namespace {

// Whole degrees, whole minutes of the remainder and ten-thousandths of the minute remainder,
// each truncated. Kept in doubles (printed with no decimals) so that no value, however
// large, is converted to an integer type.
void format_angle(double magnitude, const char* format, char hemisphere, char* text,
                  std::size_t size) {
  double degrees = std::trunc(magnitude);
  // Counted in ten-thousandths of a minute at once; the guard keeps a value read from a
  // decimal text (28.6757 minutes) from losing its last digit to the rounding of the /60.
  double units = std::trunc((magnitude - degrees) * 600000.0 + 1e-6);
  if (units >= 600000.0) {
    degrees += 1.0;
    units -= 600000.0;
  }
  double minutes = std::trunc(units / 10000.0);
  double fraction = units - minutes * 10000.0;
  format_field(text, size, format, hemisphere, degrees, minutes, fraction);
}

}  // namespace

// The hemisphere letter comes from the sign and the digits from the magnitude; fabs also turns
// a negative zero (a zero read with a southern or western sign) into 0, which would otherwise
// print as "-0".
void format_latitude(double latitude, char* text, std::size_t size) {
  format_latitude_magnitude(std::fabs(latitude), latitude >= 0 ? 'N' : 'S', text, size);
}

void format_longitude(double longitude, char* text, std::size_t size) {
  format_longitude_magnitude(std::fabs(longitude), longitude >= 0 ? 'E' : 'W', text, size);
}

void format_latitude_magnitude(double magnitude, char hemisphere, char* text, std::size_t size) {
  format_angle(magnitude, " %c%2.0f" DEGREE_SIGN "%02.0f.%04.0f'", hemisphere, text, size);
}

void format_longitude_magnitude(double magnitude, char hemisphere, char* text, std::size_t size) {
  format_angle(magnitude, "%c%3.0f" DEGREE_SIGN "%02.0f.%04.0f'", hemisphere, text, size);
}
