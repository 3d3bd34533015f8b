// The SVD extraction's work files: 32 records, record i for satellite i + 1, each a row of
// 32-bit little-endian raw values. Every access flushes the file and seeks to its record.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

struct Vestor;

constexpr const char* kEphemerisWorkFile = "eph.tmp";
constexpr const char* kAlmanacWorkFile = "alm.tmp";
constexpr const char* kRawAlmanacWorkFile = "rawalm.tmp";
constexpr const char* kAlmanacDumpFile = "almanac.dat";

constexpr unsigned kWorkRecords = 32;
using EphemerisRecord = std::array<uint32_t, 26>;
using AlmanacRecord = std::array<uint32_t, 11>;
using RawAlmanacRecord = std::array<uint32_t, 11>;

// Slot numbers of the ephemeris record.
enum EphemerisSlot : unsigned {
  kEphPreamble = 0, kEphIodc = 1, kEphIode2 = 2, kEphIode3 = 3, kEphIdot = 4,
  kEphDeltaN = 5, kEphToe = 6, kEphOmegaDot = 7, kEphCrc = 8, kEphCrs = 9,
  kEphCuc = 10, kEphCus = 11, kEphCic = 12, kEphCis = 13, kEphM0 = 14,
  kEphE = 16, kEphSqrtA = 18, kEphOmega0 = 20, kEphI0 = 22, kEphOmega = 24,
};

// Slot numbers of the almanac record.
enum AlmanacSlot : unsigned {
  kAlmPreamble = 0, kAlmE = 1, kAlmToa = 2, kAlmDeltaI = 3, kAlmOmegaDot = 4,
  kAlmSqrtA = 5, kAlmOmega0 = 6, kAlmOmega = 7, kAlmM0 = 8, kAlmAf0 = 9, kAlmAf1 = 10,
};

// Record `index` of the file; all zero where the file holds no such record.
template <size_t N>
std::array<uint32_t, N> read_work_record(std::FILE* f, unsigned index) {
  std::array<uint32_t, N> r{};
  std::array<uint8_t, N * 4> bytes{};
  if (f == nullptr || index >= kWorkRecords) return r;
  std::fflush(f);
  if (std::fseek(f, static_cast<long>(index * bytes.size()), SEEK_SET) != 0) return r;
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return r;
  for (size_t k = 0; k < N; ++k)
    r[k] = static_cast<uint32_t>(bytes[4 * k]) | (static_cast<uint32_t>(bytes[4 * k + 1]) << 8) |
           (static_cast<uint32_t>(bytes[4 * k + 2]) << 16) |
           (static_cast<uint32_t>(bytes[4 * k + 3]) << 24);
  return r;
}

template <size_t N>
void write_work_record(std::FILE* f, unsigned index, const std::array<uint32_t, N>& r) {
  std::array<uint8_t, N * 4> bytes{};
  if (f == nullptr || index >= kWorkRecords) return;
  for (size_t k = 0; k < N; ++k)
    for (size_t b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<uint8_t>(r[k] >> (8 * b));
  std::fflush(f);
  if (std::fseek(f, static_cast<long>(index * bytes.size()), SEEK_SET) != 0) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
}

// Writes the 32 empty records of a work file.
template <size_t N>
void fill_work_file(std::FILE* f) {
  for (unsigned i = 0; i < kWorkRecords; ++i) write_work_record(f, i, std::array<uint32_t, N>{});
}

// A file of the working folder.
std::string work_file_path(const Vestor& v, const char* name);
