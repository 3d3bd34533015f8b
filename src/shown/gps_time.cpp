#include "shown/gps_time.h"

#include "shown/page_text.h"

GpsTimeOfWeek gps_time_of_week(uint32_t seconds, uint32_t nanoseconds) {
  int digits = 1;
  for (uint32_t rest = seconds / 10; rest != 0; rest /= 10) ++digits;
  // q nanoseconds are the unit of the last digit shown.
  uint64_t q = 10;
  for (int k = 0; k < digits; ++k) q *= 10;
  uint64_t shown_ns = nanoseconds / q * q;
  // Nine or ten digits of seconds leave no decimals; a negative precision would make the
  // format fall back to six.
  int precision = digits < 8 ? 8 - digits : 0;
  return {static_cast<double>(seconds) + static_cast<double>(shown_ns) * 1e-9, precision};
}

void show_gps_time(Vestor& v, const GpsTimeOfWeek& t, uint32_t nanoseconds) {
  put_formatted_at(v, 3, 35, "%9.*f", t.precision, t.seconds);
  put_formatted_at(v, 4, 35, "%09ld", static_cast<long>(nanoseconds));
}
