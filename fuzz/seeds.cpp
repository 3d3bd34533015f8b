#include "seeds.h"

#include <cctype>
#include <cstdio>

#include "binproto/frame_checksum.h"
#include "config/settings_files.h"
#include "files/almanac_file.h"
#include "files/frequency_files.h"
#include "fuzz_program.h"
#include "korvane/korvane_almanac.h"
#include "sim/capture_generation.h"
#include "sim/file_transfers.h"
#include "sim/sky_model.h"

namespace {

std::string bytes_text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

std::string simulated_talvex(double seconds) {
  return bytes_text(generate_capture_bytes(SimOptions{}, seconds));
}

std::string simulated_korvane(double seconds) {
  SimOptions korvane;
  korvane.family = SimFamily::Korvane;
  return bytes_text(generate_capture_bytes(korvane, seconds));
}

std::string simulated_nmea(SimFamily family, double seconds) {
  SimOptions nmea;
  nmea.family = family;
  nmea.format = SimFormat::Nmea;
  return bytes_text(generate_capture_bytes(nmea, seconds));
}

// KORVANE frames of the numbers around those its dispatcher knows, with made-up words.
std::string korvane_frames() {
  std::string out;
  for (uint16_t number = 100; number <= 130; ++number) {
    // The length varies with the number, from 4 words (105 % 7 is 0) to 34 (104 % 7 is 6), so the
    // frames differ in size as well as in content.
    std::vector<uint16_t> data(static_cast<size_t>(number % 7 * 5 + 4));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint16_t>(number * 31 + i * 977);
    out += bytes_text(encode_binary_frame(number, 0, data));
  }
  return out;
}

// The checksum is the XOR of the characters between $ and *: the body "AB" becomes $AB*03. The
// cast to unsigned char keeps the sum within two hex digits, so the tail fits its buffer.
std::string sentence(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + std::string(body) + tail;
}

std::string nmea_sentences() {
  const char* const bodies[] = {
      "GPGGA,120000.00,5128.6757,N,00000.0872,W,1,08,1.0,45.9,M,47.0,M,,",
      "GPRMC,120000.00,A,5128.6757,N,00000.0872,W,0.0,0.0,010324,,,A",
      "GPGSA,A,3,01,04,07,08,11,13,19,23,,,,,1.8,1.0,1.5",
      "GPGSV,2,1,08,01,45,120,44,04,30,060,40,07,60,300,47,08,15,200,35",
      "GPGSV,2,2,08,11,10,030,30,13,70,150,48,19,25,250,38,23,05,330,25",
      "GPVTG,0.0,T,,M,0.0,N,0.0,K",
      "GPZDA,120000.00,01,03,2024,00,00",
      "PTQXA,1,2,3",
  };
  std::string out;
  for (const char* b : bodies) out += sentence(b);
  out += "$GPGGA,broken*00\r\n$GPRMC,120001.00,A";  // a bad checksum and a cut sentence
  return out;
}

// A log as loggers and other programs write it, for the relaxed reading: LF line ends, other
// talkers, lower-case checksum digits, empty lines, a banner, satellites above 32.
std::string relaxed_nmea_sentences() {
  const char* const bodies[] = {
      "GNGGA,120000.00,5128.6757,N,00000.0872,W,1,08,1.0,45.9,M,47.0,M,,",
      "GNGSA,A,3,01,04,07,,,,,,,,,,1.8,1.0,1.5,1",
      "GNGSA,A,3,65,66,,,,,,,,,,,1.8,1.0,1.5,2",
      "GPGSV,3,1,09,01,45,120,44,04,30,060,40,07,60,300,47,35,15,200,35,1",
      "GLGSV,3,2,09,65,10,030,30,66,70,150,48,67,25,250,38,68,05,330,25,1",
      "GAGSV,3,3,09,05,20,100,41,1",
      "GNRMC,120000.00,A,5128.6757,N,00000.0872,W,0.0,0.0,010324,,,A,V",
  };
  std::string out = "*** logger started ***\n";
  for (const char* b : bodies) {
    std::string line = sentence(b);
    line.resize(line.size() - 2);  // the CR LF
    for (size_t i = line.size() - 2; i < line.size(); ++i)
      line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    out += line + "\n\n";
  }
  out += "$GPVTG,0.0,T,,M,0.0,N,0.0,K*60\r$GPGGA,broken*0\n$*\n$\r";
  return out;
}

// What the simulated receiver holds at power-on: its almanac and its frequency calibration.
SimFileTransfers simulated_files() {
  SimRandom random;
  seed_random(random, 1);
  SimFileTransfers files;
  sim_files_power_on(files, make_sky(random), SimOptions{});
  return files;
}

// Joins bytes low byte first, undoing the split in encode_binary_frame: FF 81 becomes 0x81FF. An
// odd last byte is left out.
std::vector<uint16_t> words_of(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> w(bytes.size() / 2);
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return w;
}

// "ALMANAC.GPS" as the program writes it from the simulator's 1040.
std::string talvex_almanac_file() {
  std::vector<uint16_t> data{0, 0};  // the time tag
  const auto almanac = simulated_files().almanac;
  data.insert(data.end(), almanac.begin(), almanac.end());
  const auto record = talvex_almanac_record(words_of(encode_binary_frame(kTalvexAlmanacQueried, 0, data)));
  return std::string(record.begin(), record.end());
}

// KORVANE messages 104 of 41 data words, numbered from `first`.
std::vector<std::vector<uint16_t>> korvane_104s(int count) {
  std::vector<std::vector<uint16_t>> out;
  for (int r = 0; r < count; ++r) {
    std::vector<uint16_t> data(41);
    // Frame words count from 1 and five header words come first, so data[i] is word i + 6. data[1]
    // to data[6] stay 0.
    data[0] = 1;
    data[7] = static_cast<uint16_t>(r + 1);  // the satellite, word 13
    for (size_t i = 8; i < data.size(); ++i) data[i] = static_cast<uint16_t>(static_cast<size_t>(r) * 4099 + i * 613);
    out.push_back(words_of(encode_binary_frame(104, 0, data)));
  }
  return out;
}

// "ALMANAC.GPS" as the program writes it from KORVANE messages 104.
std::string korvane_almanac_file(int records) {
  // fuzz_seeds calls this for 3 records and then for 47 in the same folder, so the earlier file is
  // removed before the new one is read back. A missing file does no harm.
  std::remove((fuzz::work_folder() + "/" + kAlmanacFile).c_str());
  fuzz::Program p({"-C1KB"});
  p.v.korvane.almanac_expected = static_cast<uint16_t>(records);
  for (const auto& frame : korvane_104s(records)) take_korvane_almanac_record(p.v, frame);
  return fuzz::read_file(kAlmanacFile);
}

// The bare frames, not the file made from them: each is 5 + 41 + 1 = 47 words, so three give 282
// bytes.
std::string korvane_104_bytes(int count) {
  std::string out;
  for (const auto& frame : korvane_104s(count))
    for (uint16_t w : frame) out += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
  return out;
}

std::string frequency_parameters_file() {
  FrequencyParameters p;
  const auto words = simulated_files().parameters;
  std::copy(words.begin(), words.end(), p.begin());
  return format_parameters_file(kParametersFile, p);
}

std::string frequency_table_file() {
  FrequencyTable t;
  const auto words = simulated_files().table;
  std::copy_n(words.begin(), kTableHeaderWords, t.header.begin());
  std::copy_n(words.begin() + kTableHeaderWords, kTableEntries, t.entries.begin());
  return format_table_file(kTableFile, t);
}

// A flash image: two leading bytes, an init block for `blocks` blocks of 4 words, the blocks.
std::string flash_image(uint8_t blocks) {
  std::string s = "\x01\xFF";
  // The explicit lengths keep the zero bytes, at which a plain literal would end. The init block
  // is 5 + 1 + 6 = 12 bytes and each block 18, so three blocks make 2 + 12 + 54 = 68 bytes.
  s += std::string("\xFF\x99\x00\x00\x00", 5) + static_cast<char>(blocks) +
       std::string("\x00\x04\xA1\xA2\xA3\xA4", 6);
  for (uint8_t k = 1; k <= blocks; ++k) s += std::string(18, static_cast<char>(0x10 + k));
  return s;
}

// What the simulated flash loader answers to the init block and blocks of an image.
std::string flash_answers(const std::string& image, const SimOptions& options) {
  SimFileTransfers files;
  files.options = options;
  std::vector<uint8_t> pending;
  // Starts past the two leading bytes, so the loader's first byte is the init block's 0xFF.
  for (size_t i = 2; i < image.size(); ++i)
    sim_flash_byte(files, static_cast<uint8_t>(image[i]), false, pending);
  return bytes_text(pending);
}

// An upload's input: the image's length, the image, the receiver's answers.
std::string flash_upload(const std::string& image, const std::string& answers) {
  // The length goes in two bytes, low one first: 68 becomes 44 00 in hex.
  return std::string{static_cast<char>(image.size() & 0xFF), static_cast<char>(image.size() >> 8)} +
         image + answers;
}

}  // namespace

std::vector<std::string> fuzz_seeds(std::string_view target) {
  if (target == "binary_frames_fuzz")
    return {std::string(1, '\0') + simulated_talvex(6), std::string(1, '\1') + simulated_korvane(6),
            std::string(1, '\1') + korvane_frames()};
  if (target == "nmea_sentences_fuzz")
    return {std::string(1, '\0') + nmea_sentences(), std::string(1, '\1') + nmea_sentences(),
            std::string(1, '\0') + simulated_nmea(SimFamily::Talvex, 10),
            std::string(1, '\1') + simulated_nmea(SimFamily::Korvane, 10),
            std::string(1, '\2') + relaxed_nmea_sentences(),
            std::string(1, '\2') + simulated_nmea(SimFamily::Talvex, 10)};
  if (target == "key_decoder_fuzz")
    return {"\x1b[1;2P\x1bOP\x1b[15;5~abc\x7f", "\x1b\x05x\x1b\x1b\x05", "\x1b[A\x1b[3~\x1b[24;8~",
            "\x1bO", "\r\t\x08\x03q"};
  if (target == "settings_files_fuzz") {
    fuzz::Program p;
    return {std::string(1, '\0') + main_settings_text(p.v),
            std::string(1, '\1') + port_settings_text(p.v)};
  }
  if (target == "playback_fuzz") {
    std::string capture = simulated_talvex(8);
    return {std::string(1, '\0') + capture, std::string(1, '\x54') + capture,
            std::string(1, '\xA8') + capture, std::string(1, '\x01') + simulated_korvane(8),
            std::string(1, '\x02') + simulated_nmea(SimFamily::Talvex, 8),
            std::string(1, '\x03') + simulated_nmea(SimFamily::Korvane, 8)};
  }
  if (target == "almanac_file_fuzz")
    return {std::string(1, '\0') + talvex_almanac_file(), std::string(1, '\1') + korvane_almanac_file(3),
            std::string(1, '\1') + korvane_almanac_file(47), std::string(1, '\1') + korvane_104_bytes(3)};
  if (target == "frequency_files_fuzz")
    return {std::string(1, '\0') + frequency_parameters_file(), std::string(1, '\1') + frequency_table_file()};
  if (target == "source_url_fuzz")
    return {std::string("\0COM2", 5), std::string("\0tcp://base.local:5000", 22),
            std::string(1, '\0') + "ntrip://joe:p%2Fw%40x%3A%25@caster.example:2102/MNT",
            std::string(1, '\0') + "ntrip://joe:p@ss:w@rd@[fe80::1]/RTCM3",
            std::string(1, '\0') + "tcp://[[t000]:7", "\1pty", "\1tcp://5000",
            "\1tcp://[::1]:5001", "\1tcp://0.0.0.0:5000"};
  if (target == "ntrip_reply_fuzz") {
    const std::string data = "\xD3\x00\x13>\xD0\x00\x03\x8AZ";
    return {"ICY 200 OK\r\n" + data,
            "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nTransfer-Encoding: chunked\r\n\r\n"
            "9\r\n" + data + "\r\n0\r\n\r\n",
            "SOURCETABLE 200 OK\r\nContent-Type: gnss/sourcetable\r\n\r\nSTR;A;\r\n",
            "HTTP/1.1 401 Unauthorized\r\n\r\n",
            "HTTP/1.1 200 OK\r\nX: " + std::string(16370, 'a') + "\r\n\r\n" + data};
  }
  if (target == "flash_upload_fuzz" || target == "flash_status_fuzz") {
    const std::string image = flash_image(3);
    SimOptions resend;
    resend.flash_resend_block = 2;
    const std::string answers = flash_answers(image, {});
    const std::string answers_resend = flash_answers(image, resend);
    if (target == "flash_status_fuzz") return {answers, answers_resend};
    return {flash_upload(image, answers), flash_upload(image, answers_resend),
            flash_upload(flash_image(1), answers), flash_upload(image.substr(0, 30), answers)};
  }
  return {};
}
