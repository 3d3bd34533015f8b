/*
 * Turns the raw satellite records of a finished extraction into text, then lets the work files go.
 * write_svd_report runs the writer of each selected kind. The ephemeris and almanac writers go
 * through the 32 satellites, skip those without a mask bit or the preamble, cut the slots to their
 * fields with scaled_field and pass the rows to write_lines. The UTC writer takes its bits from
 * SvdState instead of a file. The reading has to come before the closing, as both use the handles
 * in SvdState.
 */
#include "files/svd_report.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "files/svd_extraction.h"
#include "files/svd_work_files.h"
#include "vestor.h"

namespace {

constexpr uint32_t kPreamble = 0x8B;
constexpr float kPi = 3.1415927f;
constexpr const char* kDashLine =
    "\n\t--------------------------------------------------------------\n";
constexpr int kLabelWidth = 44;

// One report line: label, value, unit.
struct ReportLine {
  const char* name;
  float value;
  const char* unit;
};

// The name filled with dots to the label width, then one blank (two for the issue-of-data
// labels).
std::string label(const char* name, int blanks) {
  std::string s(name);
  // The sizes are unsigned, so without this test a name longer than 44 would wrap the subtraction
  // to a huge count. "A0" gets 42 dots.
  if (s.size() < kLabelWidth) s.append(kLabelWidth - s.size(), '.');
  s.append(static_cast<size_t>(blanks), ' ');
  return s;
}

// Lines written with "% G" (a blank before positive values) or "%G".
void write_lines(std::FILE* f, const ReportLine* lines, size_t n, bool blank_sign, int blanks) {
  // The string from label() lives until the fprintf statement ends, so its c_str() stays valid for
  // the call.
  for (size_t k = 0; k < n; ++k)
    std::fprintf(f, blank_sign ? "%s% G%s\n" : "%s%G%s\n", label(lines[k].name, blanks).c_str(),
                 static_cast<double>(lines[k].value), lines[k].unit);
}

// Rebuilds a 32-bit parameter split over two slots. Bits above the low 8 of the first fall out in
// the shift, those above the low 24 of the second are masked: 0x12 and 0xFF345678 give 0x12345678.
uint32_t joined(uint32_t high8, uint32_t low24) { return (high8 << 24) | (low24 & 0xFFFFFF); }

// GPS angles are sent in semicircles, so 1 becomes pi radians and -0.5 about -1.5708.
float semicircles(float x) { return x * kPi; }

void write_ephemeris(Vestor& v, std::FILE* out) {
  SvdState& st = v.svd;
  for (unsigned s = 0; s < kWorkRecords; ++s) {
    if ((st.ephemeris_mask & (1u << s)) == 0) continue;
    const EphemerisRecord r = read_work_record<26>(st.ephemeris_file, s);
    // A record that cannot be read comes back as zeros and fails here, so a set mask bit alone
    // prints no section.
    if ((r[kEphPreamble] & 0xFF) != kPreamble) continue;
    const uint32_t iodc = r[kEphIodc], iode2 = r[kEphIode2], iode3 = r[kEphIode3];
    // The three issue numbers show whether the parts of the record belong to one data set; parts
    // of two sets would not describe one orbit. Three equal zeros are turned away too, with the
    // same warning.
    if (iodc != iode2 || iodc != iode3 || iodc == 0) {
      show_extraction_status(v, "WARNING - IDOC/IDOE1/IDOE2 DON'T MATCH FOR SV#", 2,
                             static_cast<int>(s + 1));
      continue;
    }
    std::fprintf(out, "\n\t               Ephemeris Data for SV %02hu",
                 static_cast<unsigned short>(s + 1));
    std::fputs(kDashLine, out);
    // A 32-bit value takes two slots, its high 8 bits first and its low 24 in the next, hence the
    // index + 1. The exponent gives the weight of the lowest bit: a raw reference time of 450
    // becomes 450 x 16 = 7200 seconds.
    const ReportLine lines[] = {
        {"Mean Anomaly", semicircles(scaled_field(joined(r[kEphM0], r[kEphM0 + 1]), 32, -31, true)), " Radians"},
        {"Mean Motion Difference", semicircles(scaled_field(r[kEphDeltaN], 16, -43, true)), " Radians"},
        {"Eccentricity", scaled_field(joined(r[kEphE], r[kEphE + 1]), 32, -33, false), " No Units"},
        {"Square Root of the Semi-Major Axis", scaled_field(joined(r[kEphSqrtA], r[kEphSqrtA + 1]), 32, -19, false), " Meters"},
        {"Longitude of Orbit Plane Ascending Node", semicircles(scaled_field(joined(r[kEphOmega0], r[kEphOmega0 + 1]), 32, -31, true)), " Radians"},
        {"Inclination Angle", semicircles(scaled_field(joined(r[kEphI0], r[kEphI0 + 1]), 32, -31, true)), " Radians"},
        {"Argument of Perigee", semicircles(scaled_field(joined(r[kEphOmega], r[kEphOmega + 1]), 32, -31, true)), " Radians"},
        {"Rate of Right Ascension", semicircles(scaled_field(r[kEphOmegaDot], 24, -43, true)), " Radians"},
        {"Rate of Inclination Angle", semicircles(scaled_field(r[kEphIdot], 14, -43, true)), " Radians"},
        {"Latitude Cosine Correction", scaled_field(r[kEphCuc], 16, -29, true), " Radians"},
        {"Latitude Sine Correction", scaled_field(r[kEphCus], 16, -29, true), " Radians"},
        {"Orbital Radius Cosine Correction", scaled_field(r[kEphCrc], 16, -5, true), " Meters"},
        {"Orbital Radius Sine Correction", scaled_field(r[kEphCrs], 16, -5, true), " Meters"},
        {"Inclination Angle Cosine Correction", scaled_field(r[kEphCic], 16, -29, true), " Radians"},
        {"Inclination Angle Sine Correction", scaled_field(r[kEphCis], 16, -29, true), " Radians"},
        {"Ephemeris Reference Time", scaled_field(r[kEphToe], 16, 4, false), " Seconds"},
    };
    write_lines(out, lines, std::size(lines), true, 1);
    const ReportLine issues[] = {
        {"Issue of Data,Clock", scaled_field(iodc, 8, 0, false), " No Units"},
        {"First Ephemeris Issue of Data", scaled_field(iode2, 8, 0, false), " No Units"},
        {"Second Ephemeris Issue of Data", scaled_field(iode3, 8, 0, false), " No Units"},
    };
    // Plain %G prints no sign blank, so the label's second blank keeps these numbers in the column
    // of the positive values above.
    write_lines(out, issues, std::size(issues), false, 2);
    std::fputs("\n", out);
  }
}

void write_almanac(Vestor& v, std::FILE* out) {
  SvdState& st = v.svd;
  // Used by both passes, so the dump lists the same satellites as the report: the almanac record
  // decides, not the raw one.
  auto reported = [&](unsigned s, const AlmanacRecord& a) {
    return (st.almanac_mask & (1u << s)) != 0 && (a[kAlmPreamble] & 0xFF) == kPreamble;
  };
  for (unsigned s = 0; s < kWorkRecords; ++s) {
    const AlmanacRecord a = read_work_record<11>(st.almanac_file, s);
    if (!reported(s, a)) continue;
    std::fprintf(out, "\n\t                Almanac Data for SV %02hu",
                 static_cast<unsigned short>(s + 1));
    std::fputs(kDashLine, out);
    const ReportLine lines[] = {
        {"Eccentricity", scaled_field(a[kAlmE], 16, -21, false), " No Units"},
        {"Almanac Reference Time", scaled_field(a[kAlmToa], 8, 12, false), " Seconds"},
        {"Delta I", semicircles(scaled_field(a[kAlmDeltaI], 16, -19, true)), " Radians"},
        {"Rate of Right Ascension", semicircles(scaled_field(a[kAlmOmegaDot], 16, -38, true)), " Radians"},
        {"Square Root of the Semi-Major Axis", scaled_field(a[kAlmSqrtA], 24, -11, false), " Meters"},
        {"Longitude of Orbit Plane Ascending Node", semicircles(scaled_field(a[kAlmOmega0], 24, -23, true)), " Radians"},
        {"Argument of Perigee", semicircles(scaled_field(a[kAlmOmega], 24, -23, true)), " Radians"},
        {"Mean Anomaly", semicircles(scaled_field(a[kAlmM0], 24, -23, true)), " Radians"},
        {"Almanac Constant Time Parameter", scaled_field(a[kAlmAf0], 11, -20, true), " Seconds"},
        {"Almanac First Order Time Term", scaled_field(a[kAlmAf1], 11, -38, true), " Sec/Sec"},
    };
    write_lines(out, lines, std::size(lines), true, 1);
  }

  std::FILE* dump = st.almanac_dump;
  if (dump == nullptr) return;
  std::fputs("\n\t                      Raw Almanac Data", dump);
  std::fputs(kDashLine, dump);
  std::fputs("\n", dump);
  for (unsigned s = 0; s < kWorkRecords; ++s) {
    if (!reported(s, read_work_record<11>(st.almanac_file, s))) continue;
    const RawAlmanacRecord raw = read_work_record<11>(st.raw_almanac_file, s);
    // Words 3 to 10 of the raw record, four to a row. The casts match the %lx conversions, as
    // uint32_t need not be an unsigned long.
    std::fprintf(dump, "SV# %02hu\t%08lx\t%08lx\t%08lx\t%08lx\n      \t%08lx\t%08lx\t%08lx\t%08lx\n\n",
                 static_cast<unsigned short>(s + 1), static_cast<unsigned long>(raw[3]),
                 static_cast<unsigned long>(raw[4]), static_cast<unsigned long>(raw[5]),
                 static_cast<unsigned long>(raw[6]), static_cast<unsigned long>(raw[7]),
                 static_cast<unsigned long>(raw[8]), static_cast<unsigned long>(raw[9]),
                 static_cast<unsigned long>(raw[10]));
  }
}

void write_utc(Vestor& v, std::FILE* out) {
  if (!v.svd.utc_record) return;
  const UtcRecord& u = *v.svd.utc_record;
  const uint32_t a0 = (u.a0_high << 8) | u.a0_low;
  std::fputs("\n\t                          UTC Data", out);
  std::fputs(kDashLine, out);
  const ReportLine lines[] = {
      {"A0", scaled_field(a0, 32, -30, true), " Seconds"},
      {"A1", scaled_field(u.a1, 24, -50, true), " Sec/Sec"},
      {"Delta tLS", scaled_field(u.delta_t_ls, 8, 0, true), " Seconds"},
      {"tot", scaled_field(u.tot, 8, 12, false), " Seconds"},
      {"WNt", scaled_field(u.wn_t, 8, 0, false), " Weeks"},
      {"WNLSF", scaled_field(u.wn_lsf, 8, 0, false), " Weeks"},
      {"DN", scaled_field(u.dn, 8, 0, false), " Days"},
      {"Delta tLSF", scaled_field(u.delta_t_lsf, 8, 0, true), " Seconds"},
  };
  write_lines(out, lines, std::size(lines), true, 1);
}

// The handle is taken by reference and nulled, so a second call does nothing. When the file is not
// open, nothing is removed either.
void close_and_remove(Vestor& v, std::FILE*& f, const char* name) {
  if (f == nullptr) return;
  std::fclose(f);
  f = nullptr;
  std::remove(work_file_path(v, name).c_str());
}

}  // namespace

float scaled_field(uint32_t raw, int bits, int exponent, bool is_signed) {
  // Shifting a 32-bit value by 32 is undefined, so the full width has its own mask.
  const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
  raw &= mask;
  double value = raw;
  // A set top bit means a negative value: 16 bits of 0xFFFF are 65535 - 65536 = -1, and exponent
  // -5 makes that -0.03125. A double holds 32-bit values exactly, so precision is lost just in the
  // final cast to float.
  if (is_signed && bits > 0 && (raw >> (bits - 1)) != 0) value -= std::ldexp(1.0, bits);
  return static_cast<float>(std::ldexp(value, exponent));
}

void write_svd_report(Vestor& v) {
  SvdState& st = v.svd;
  std::FILE* out = v.shell.extraction_file;
  // Without a destination the text is skipped, but the work files are still closed below.
  if (out != nullptr) {
    if (st.ephemeris) write_ephemeris(v, out);
    if (st.almanac) write_almanac(v, out);
    if (st.utc) write_utc(v, out);
    std::fflush(out);
  }
  if (st.ephemeris) close_and_remove(v, st.ephemeris_file, kEphemerisWorkFile);
  if (st.almanac) {
    close_and_remove(v, st.almanac_file, kAlmanacWorkFile);
    // Closed directly, since close_and_remove would also delete the file.
    if (st.raw_almanac_file != nullptr) std::fclose(st.raw_almanac_file);
    st.raw_almanac_file = nullptr;
    if (st.almanac_dump != nullptr) std::fclose(st.almanac_dump);
    st.almanac_dump = nullptr;
  }
}
