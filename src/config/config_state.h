// The settings of "vestor.cfg" besides the protocol (which the shell keeps): datum, UTC offset,
// speed units, colours, reference position and the solution filter thresholds.
#pragma once

#include <cstdint>
#include <string>

struct ScreenColours {
  int main_text = 10;
  int main_data = 15;
  int main_background = 0;
  int menu_key = 14;
  int menu_description = 15;
  int menu_background = 10;
};

struct SolutionFilter {
  uint16_t statmask = 0xFFFF;
  int16_t fom = 5;
  int16_t quality = 1;
  int16_t sats = 3;
  float pdop = 6.0f;
  float hdop = 6.0f;
  float vdop = 6.0f;
};

// The default reference position: the Airy transit circle at the Royal Observatory,
// Greenwich, a surveyed point (WGS 84 degrees and metres above the ellipsoid).
constexpr double kDefaultReferenceLatitude = 51.4779280;
constexpr double kDefaultReferenceLongitude = -0.0014540;
constexpr double kDefaultReferenceHeight = 45.9;

struct ConfigState {
  uint16_t datum = 0;
  int16_t utc_offset = 7;  // the machine's own offset once no settings file has been read
  int16_t speed_units = 0;  // 0 m/s, 1 mph, 2 km/h
  ScreenColours colours;
  double reference_latitude = kDefaultReferenceLatitude;
  double reference_longitude = kDefaultReferenceLongitude;
  double reference_height = kDefaultReferenceHeight;
  SolutionFilter filter;
  // The field name the log control dialog was last given, offered again (not saved).
  std::string last_field_name;
};
