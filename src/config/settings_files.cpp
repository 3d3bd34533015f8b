#include "config/settings_files.h"

#include <cctype>
#include <cstring>
#include <string>

#include "files/datum_table.h"
#include "host/shared_file.h"
#include "net/source_settings.h"
#include "vestor.h"

namespace {

bool known_protocol_value(int p) { return p == 0 || p == 1 || p == 2 || p == 4 || p == 8; }

void default_main_settings(Vestor& v) {
  ConfigState fresh;
  fresh.filter = v.config.filter;  // the thresholds are never reset by a failed read
  v.config = fresh;
  v.shell.protocol = TalvexBinary;
}

// The filter line's seven items in the order of the file.
struct FilterItems {
  unsigned int statmask;
  int fom, quality, sats;
  float pdop, hdop, vdop;
};

void keep_filter_items(SolutionFilter& f, const FilterItems& r, int converted) {
  if (converted >= 1) f.statmask = static_cast<uint16_t>(r.statmask);
  if (converted >= 2) f.fom = static_cast<int16_t>(r.fom);
  if (converted >= 3) f.quality = static_cast<int16_t>(r.quality);
  if (converted >= 4) f.sats = static_cast<int16_t>(r.sats);
  if (converted >= 5) f.pdop = r.pdop;
  if (converted >= 6) f.hdop = r.hdop;
  if (converted >= 7) f.vdop = r.vdop;
}

// Reads the three parts of "vestor.cfg"; true when all of them converted completely.
bool read_main_settings(Vestor& v, std::FILE* f) {
  int protocol = 0;
  unsigned int datum = 0;
  int utc = 0;
  int speed = 0;
  if (std::fscanf(f, "DATA TYPE %d\n DATUM NUMBER %u\n UTC OFFSET %d\n SPD UNITS %d\n", &protocol,
                  &datum, &utc, &speed) != 4)
    return false;
  ScreenColours c;
  double lat = 0, lon = 0, alt = 0;
  if (std::fscanf(f, "COLORS %d %d %d %d %d %d\nLAT %lf LON %lf ALT %lf\n", &c.main_text,
                  &c.main_data, &c.main_background, &c.menu_key, &c.menu_description,
                  &c.menu_background, &lat, &lon, &alt) != 9)
    return false;
  FilterItems r{};
  int n = std::fscanf(f, "FILTERS STATMASK %04X FOM %d QUALITY %d SATS %d PDOP %f HDOP %f VDOP %f",
                      &r.statmask, &r.fom, &r.quality, &r.sats, &r.pdop, &r.hdop, &r.vdop);
  keep_filter_items(v.config.filter, r, n);
  // A protocol number the program never writes would leave no byte consumer and no command
  // set; such a file is treated like any other unreadable one.
  if (n != 7 || !known_protocol_value(protocol)) return false;

  v.shell.protocol = protocol == 0 ? KorvaneBinary : static_cast<ProtocolMode>(protocol);
  // A number the protocol's datum commands cannot have chosen falls back to WGS-84; start-up
  // says so.
  const bool datum_ok = datum_number_in_range(v.shell.protocol, datum);
  v.datum.rejected_settings_datum = datum_ok ? 0 : datum;
  v.config.datum = static_cast<uint16_t>(datum_ok ? datum : 0);
  v.config.utc_offset = static_cast<int16_t>(utc);
  v.config.speed_units = static_cast<int16_t>(speed);
  v.config.colours = c;
  v.config.reference_latitude = lat;
  v.config.reference_longitude = lon;
  v.config.reference_height = alt;
  return true;
}

void default_port_settings(Vestor& v) {
  v.serial.gps.com = 1;
  v.serial.gps.irq = 4;
  v.serial.gps.baud = 9600;
  v.serial.gps.parity = 'N';
  v.serial.gps.data_bits = 8;
  v.serial.gps.stop_bits = 1;
  v.serial.rtcm.com = 0;
  v.serial.rtcm.irq = 3;
  v.serial.rtcm.baud = 9600;
  v.serial.rtcm.parity = 'N';
  v.serial.rtcm.data_bits = 8;
  v.serial.rtcm.stop_bits = 1;
}

struct PortItems {
  int com = 0, irq = 0;
  long baud = 0;
  char parity = 'N';
  int data_bits = 0, stop_bits = 0;
};

void store_port(SerialPort& p, const PortItems& r) {
  p.com = static_cast<int16_t>(r.com);
  p.irq = static_cast<int16_t>(r.irq);
  p.baud = static_cast<uint32_t>(r.baud);
  p.parity = r.parity;
  p.data_bits = static_cast<int16_t>(r.data_bits);
  p.stop_bits = static_cast<int16_t>(r.stop_bits);
}

bool read_port_lines(Vestor& v, std::FILE* f) {
  PortItems gps, rtcm;
  int rtcm_baud = 0;
  if (std::fscanf(f, "GPS  COM%d IRQ%d %ld %c %d %d\n", &gps.com, &gps.irq, &gps.baud,
                  &gps.parity, &gps.data_bits, &gps.stop_bits) != 6)
    return false;
  if (std::fscanf(f, "RTCM COM%d IRQ%d %d %c %d %d\n", &rtcm.com, &rtcm.irq, &rtcm_baud,
                  &rtcm.parity, &rtcm.data_bits, &rtcm.stop_bits) != 6)
    return false;
  rtcm.baud = rtcm_baud;
  store_port(v.serial.gps, gps);
  store_port(v.serial.rtcm, rtcm);
  return true;
}

// The device lines "COMn PATH" (n 1-4) anywhere in the file; the port lines never match.
void read_device_lines(Vestor& v, std::FILE* f) {
  std::rewind(f);
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "COM", 3) != 0 || line[3] < '1' || line[3] > '4' || line[4] != ' ')
      continue;
    std::string device(line + 5);
    while (!device.empty() && std::isspace(static_cast<unsigned char>(device.back())))
      device.pop_back();
    size_t start = device.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    v.serial.com_device[static_cast<size_t>(line[3] - '0')] = device.substr(start);
  }
}

// The factory test confirmation line "FTST CONFIRM XXXX" anywhere in the file; a file without
// one keeps the default.
void read_confirmation_line(Vestor& v, std::FILE* f) {
  std::rewind(f);
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned value = 0;
    if (std::sscanf(line, "FTST CONFIRM %4X", &value) == 1)
      v.serial.factory_test_confirmation = static_cast<uint16_t>(value);
  }
}

}  // namespace

void load_main_settings(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kMainSettingsFile, ShareMode::ReadDenyWrite);
  bool ok = f != nullptr && read_main_settings(v, f);
  if (f != nullptr) std::fclose(f);
  if (!ok) {
    default_main_settings(v);
    save_main_settings(v);
  }
}

void save_main_settings(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kMainSettingsFile, ShareMode::WriteDenyWrite);
  if (f == nullptr) return;
  const ConfigState& c = v.config;
  int protocol = v.shell.protocol == KorvaneBinary ? 0 : static_cast<int>(v.shell.protocol);
  std::fprintf(f, "DATA TYPE %d\nDATUM NUMBER %u\nUTC OFFSET %d\nSPD UNITS %d\n", protocol,
               static_cast<unsigned>(c.datum), c.utc_offset, c.speed_units);
  std::fprintf(f, "COLORS %d %d %d %d %d %d\nLAT %lf LON %lf ALT %lf\n", c.colours.main_text,
               c.colours.main_data, c.colours.main_background, c.colours.menu_key,
               c.colours.menu_description, c.colours.menu_background, c.reference_latitude,
               c.reference_longitude, c.reference_height);
  std::fprintf(f, "FILTERS STATMASK %04X FOM %d QUALITY %d SATS %d PDOP %f HDOP %f VDOP %f",
               static_cast<unsigned>(c.filter.statmask), c.filter.fom, c.filter.quality,
               c.filter.sats, static_cast<double>(c.filter.pdop),
               static_cast<double>(c.filter.hdop), static_cast<double>(c.filter.vdop));
  std::fclose(f);
}

void load_port_settings(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kPortSettingsFile, ShareMode::ReadDenyWrite);
  bool ok = f != nullptr && read_port_lines(v, f);
  if (f != nullptr) {
    read_device_lines(v, f);
    read_confirmation_line(v, f);
    read_source_lines(v, f);
    std::fclose(f);
  }
  if (!ok) {
    default_port_settings(v);
    save_port_settings(v);
  }
}

bool load_device_mapping(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kPortSettingsFile, ShareMode::ReadDenyWrite);
  if (f == nullptr) return false;
  read_device_lines(v, f);
  std::fclose(f);
  return true;
}

void save_port_settings(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kPortSettingsFile, ShareMode::WriteDenyWrite);
  if (f == nullptr) return;
  const SerialPort& g = v.serial.gps;
  const SerialPort& r = v.serial.rtcm;
  std::fprintf(f, "GPS  COM%d IRQ%d %ld %c %d %d\n", g.com, g.irq, static_cast<long>(g.baud),
               g.parity, g.data_bits, g.stop_bits);
  std::fprintf(f, "RTCM COM%d IRQ%d %d %c %d %d\n", r.com, r.irq, static_cast<int>(r.baud),
               r.parity, r.data_bits, r.stop_bits);
  for (size_t n = 1; n <= 4; ++n)
    std::fprintf(f, "COM%zu %s\n", n, v.serial.com_device[n].c_str());
  write_source_lines(v, f);
  std::fprintf(f, "FTST CONFIRM %04X\n", static_cast<unsigned>(v.serial.factory_test_confirmation));
  std::fclose(f);
}

void read_device_mapping(Vestor& v) {
  std::FILE* f = open_shared(v.host.work_dir, kPortSettingsFile, ShareMode::ReadDenyWrite);
  if (f == nullptr) return;
  read_device_lines(v, f);
  std::fclose(f);
}
