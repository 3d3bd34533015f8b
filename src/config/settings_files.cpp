#include "config/settings_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/datum_table.h"
#include "config/nmea_reading.h"
#include "config/source_settings.h"
#include "console/prompt_line.h"
#include "console/startup_notices.h"
#include "console/screen_output.h"
#include "host/clock.h"
#include "host/file_replace.h"
#include "vestor.h"

namespace {

bool known_protocol_value(int p) { return p == 0 || p == 1 || p == 2 || p == 4 || p == 8; }

void default_main_settings(Vestor& v) {
  ConfigState fresh;
  fresh.filter = v.config.filter;  // the thresholds are never reset by a failed read
  // A receiver initialised from these defaults gets this machine's own time: the UTC offset
  // starts as the machine's, not as a fixed number of hours.
  fresh.utc_offset = static_cast<int16_t>(machine_utc_offset_hours(v.host.clock));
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

// A text to read as a stream, with the conversions of the file formats.
class TextStream {
 public:
  explicit TextStream(const std::string& text)
      : f_(::fmemopen(const_cast<char*>(text.data()), text.size(), "r")) {}
  ~TextStream() {
    if (f_ != nullptr) std::fclose(f_);
  }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* get() const { return f_; }

 private:
  std::FILE* f_;
};

// Builds a file's text with the formatted writes of its format.
class TextBuilder {
 public:
  TextBuilder() : f_(::open_memstream(&data_, &size_)) {}
  ~TextBuilder() {
    if (f_ != nullptr) std::fclose(f_);
    std::free(data_);
  }
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;
  std::FILE* get() const { return f_; }
  std::string take() {
    if (f_ == nullptr) return {};
    std::fclose(f_);
    f_ = nullptr;
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* f_;
};

// A problem with the settings files: on the prompt line once the screen is up, else kept for
// row 42 at start-up.
void tell(Vestor& v, const std::string& text) {
  if (v.shell.display_started) {
    show_prompt_message(v, text);
    return;
  }
  for (const std::string& n : v.settings_files.notices)
    if (n == text) return;
  v.settings_files.notices.push_back(text);
}

// The formatted writes of "vestor.cfg".
void write_main_settings(const Vestor& v, std::FILE* f) {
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
}

// The formatted writes of "vestor.ini". The network source line restricts the file to its
// owner before it writes a password, so the file must be the real one (a text built in memory
// leaves the password out).
void write_port_settings(Vestor& v, std::FILE* f) {
  const SerialPort& g = v.serial.gps;
  const SerialPort& r = v.serial.rtcm;
  std::fprintf(f, "GPS  COM%d IRQ%d %ld %c %d %d\n", g.com, g.irq, static_cast<long>(g.baud),
               g.parity, g.data_bits, g.stop_bits);
  std::fprintf(f, "RTCM COM%d IRQ%d %d %c %d %d\n", r.com, r.irq, static_cast<int>(r.baud),
               r.parity, r.data_bits, r.stop_bits);
  for (size_t n = 1; n <= 4; ++n)
    std::fprintf(f, "COM%zu %s\n", n, v.serial.com_device[n].c_str());
  write_source_lines(v, f);
  write_nmea_reading_line(v, f);
  std::fprintf(f, "FTST CONFIRM %04X\n", static_cast<unsigned>(v.serial.factory_test_confirmation));
}

// Writes a file over it; true when it holds what was written.
bool write_settings_file(Vestor& v, const char* name, bool keep, const FileWriter& write,
                         FileAccess access = FileAccess::Kept) {
  if (v.settings_files.read_only) {
    // At start-up the read-only notice already says so.
    if (v.shell.display_started) tell(v, std::string(name) + " NOT SAVED: FOLDER IN USE BY ANOTHER VESTOR");
    return false;
  }
  if (keep) {
    tell(v, std::string(name) + " NOT SAVED: IT COULD NOT BE READ");
    return false;
  }
  int err = replace_file(v.host.work_dir, name, write, access);
  if (err == 0) return true;
  tell(v, std::string(name) + " NOT SAVED: " + write_problem_text(err));
  return false;
}

// What became of reading a settings file: its text was read (it may still not parse), it is
// missing and may be written with the defaults, or it is to be left as it is for the run (not
// a file, or it cannot be opened).
enum class FileState { Read, Rewrite, Keep };

FileState read_settings_file(Vestor& v, const char* name, std::string& text) {
  SmallFileRead r = read_small_file(v.host.work_dir, name, kSettingsFileLimit, text);
  switch (r) {
    case SmallFileRead::Read:
      return FileState::Read;
    case SmallFileRead::Missing:
      return FileState::Rewrite;
    case SmallFileRead::NotAFile:
      tell(v, std::string(name) + " IS NOT A FILE: DEFAULTS FOR THIS RUN");
      return FileState::Keep;
    case SmallFileRead::CannotOpen:
      tell(v, std::string("CAN'T READ ") + name + ": DEFAULTS FOR THIS RUN");
      return FileState::Keep;
    case SmallFileRead::TooLarge:
      text.clear();
      return FileState::Read;  // handled like any content that does not read
  }
  return FileState::Keep;
}

// The file exists and did not read: put it aside before the defaults are written over it.
// False when it could not be (then it is left alone for the run).
bool put_aside(Vestor& v, const char* name) {
  const std::string bad = std::string(name) + kBadSettingsSuffix;
  if (v.settings_files.read_only) {
    tell(v, std::string(name) + " UNREADABLE");
    return false;
  }
  if (int err = rename_with_suffix(v.host.work_dir, name, kBadSettingsSuffix); err != 0) {
    tell(v, std::string(name) + " UNREADABLE, CAN'T KEEP IT AS " + bad);
    return false;
  }
  if (v.shell.display_started)
    tell(v, std::string(name) + " UNREADABLE: DEFAULTS USED, OLD FILE KEPT AS " + bad);
  else
    v.settings_files.put_aside.push_back(name);
  return true;
}

// One settings file's reading: its text read, or the defaults and (where the file may be
// replaced) a new file holding them.
struct SettingsFile {
  const char* name;
  bool& keep;  // the file is left as it is for this run
  bool (*read)(Vestor&, const std::string&);
  void (*set_defaults)(Vestor&);
  bool (*save)(Vestor&);
};

void load_settings_file(Vestor& v, const SettingsFile& file) {
  std::string text;
  FileState state = read_settings_file(v, file.name, text);
  file.keep = state == FileState::Keep;
  if (state == FileState::Read && file.read(v, text)) return;
  file.set_defaults(v);
  if (state == FileState::Read && !put_aside(v, file.name)) {
    file.keep = true;
    return;
  }
  if (state != FileState::Keep) file.save(v);
}

}  // namespace

void begin_settings_session(Vestor& v) {
  SettingsFilesState& s = v.settings_files;
  s.read_only = s.lock.acquire(v.host.work_dir, kSettingsLockFile) == LockFileResult::InUse;
  if (s.read_only) tell(v, "SETTINGS READ-ONLY: ANOTHER VESTOR USES THIS FOLDER");
}

bool read_main_settings_text(Vestor& v, const std::string& text) {
  TextStream in(text);
  return in.get() != nullptr && read_main_settings(v, in.get());
}

std::string main_settings_text(const Vestor& v) {
  TextBuilder out;
  if (out.get() == nullptr) return {};
  write_main_settings(v, out.get());
  return out.take();
}

void load_main_settings(Vestor& v) {
  load_settings_file(v, {kMainSettingsFile, v.settings_files.keep_main_file,
                         read_main_settings_text, default_main_settings, save_main_settings});
}

namespace {

// Reads the lines of "vestor.ini" that `read` takes, writing nothing; false when there is no
// file to read.
bool read_port_file_lines(Vestor& v, void (*read)(Vestor&, std::FILE*)) {
  std::string text;
  if (read_small_file(v.host.work_dir, kPortSettingsFile, kSettingsFileLimit, text) !=
      SmallFileRead::Read)
    return false;
  TextStream in(text);
  if (in.get() == nullptr) return false;
  read(v, in.get());
  return true;
}

}  // namespace

bool load_device_mapping(Vestor& v) { return read_port_file_lines(v, read_device_lines); }

bool save_main_settings(Vestor& v) {
  return write_settings_file(v, kMainSettingsFile, v.settings_files.keep_main_file,
                             [&v](std::FILE* f) { write_main_settings(v, f); });
}

bool read_port_settings_text(Vestor& v, const std::string& text) {
  TextStream in(text);
  if (in.get() == nullptr) return false;
  bool ok = read_port_lines(v, in.get());
  read_device_lines(v, in.get());
  read_confirmation_line(v, in.get());
  read_source_lines(v, in.get());
  read_nmea_reading_line(v, in.get());
  return ok;
}

std::string port_settings_text(Vestor& v) {
  TextBuilder out;
  if (out.get() == nullptr) return {};
  write_port_settings(v, out.get());
  return out.take();
}

void load_port_settings(Vestor& v) {
  load_settings_file(v, {kPortSettingsFile, v.settings_files.keep_port_file,
                         read_port_settings_text, default_port_settings, save_port_settings});
}

bool save_port_settings(Vestor& v) {
  return write_settings_file(v, kPortSettingsFile, v.settings_files.keep_port_file,
                             [&v](std::FILE* f) { write_port_settings(v, f); },
                             source_lines_hold_password(v) ? FileAccess::OwnerOnly
                                                           : FileAccess::Kept);
}

void show_settings_notices(Vestor& v) {
  SettingsFilesState& s = v.settings_files;
  std::string line;
  if (s.put_aside.size() == 1)
    line = s.put_aside[0] + " UNREADABLE: DEFAULTS USED, OLD FILE KEPT AS " + s.put_aside[0] +
           kBadSettingsSuffix;
  else if (s.put_aside.size() > 1)
    line = s.put_aside[0] + " AND " + s.put_aside[1] +
           " UNREADABLE: DEFAULTS USED, KEPT AS .bad FILES";
  for (const std::string& n : s.notices) line += (line.empty() ? "" : "; ") + n;
  s.notices.clear();
  s.put_aside.clear();
  if (line.empty()) return;
  post_startup_notice(v, line);
}

void read_device_mapping(Vestor& v) {
  read_port_file_lines(v, [](Vestor& w, std::FILE* f) {
    read_device_lines(w, f);
    read_nmea_reading_line(w, f);
  });
}
