/*
 * Both scans read a file in 64 KiB blocks and keep their parse state outside the read loop, so a
 * frame or sentence may straddle blocks. The binary scan hunts for the sync bytes, gathers the
 * header, then jumps over the rest. The block buffers are static, so the same scan must not run in
 * two threads at once.
 */
#include "sync_scan.h"

#include <stdio.h>

enum { kBlockBytes = 1 << 16, kHeaderBytes = 6 };

int sync_scan_file(const char *path, struct sync_scan_result *out) {
  static unsigned char block[kBlockBytes];
  FILE *f = fopen(path, "rb");
  long long skip = 0;   /* bytes of the current frame still to pass over */
  int held = 0;         /* bytes of the current frame's header seen (2 after the sync word) */
  int prev_low = 0;     /* the byte before was 0xFF */
  unsigned char count_low = 0;
  size_t n;
  out->bytes = 0;
  out->frames = 0;
  if (f == NULL) return -1;
  while ((n = fread(block, 1, sizeof block, f)) > 0) {
    size_t i = 0;
    out->bytes += (long long)n;
    while (i < n) {
      unsigned char b;
      if (skip > 0) {
        size_t left = n - i;
        size_t step = (unsigned long long)skip < left ? (size_t)skip : left;
        i += step;
        skip -= (long long)step;
        continue;
      }
      b = block[i++];
      if (held == 0) {
        if (prev_low && b == 0x81) {
          held = 2;
          prev_low = 0;
        } else {
          /* A run such as FF FF 81 still syncs, since the second FF sets the flag again. */
          prev_low = b == 0xFF;
        }
        continue;
      }
      ++held;
      if (held == 5) count_low = b;
      if (held == kHeaderBytes) {
        int words = (short)(count_low | (b << 8));
        /* A count of 3 gives 18 bytes, 12 of them left to skip; zero or a negative count gives 10,
           with 4 left. */
        long long length = words > 0 ? 12 + 2LL * words : 10;
        skip = length - kHeaderBytes;
        held = 0;
        ++out->frames;
      }
    }
  }
  fclose(f);
  return 0;
}

int sentence_scan_file(const char *path, struct sync_scan_result *out) {
  static unsigned char block[kBlockBytes];
  FILE *f = fopen(path, "rb");
  unsigned sum = 0;
  int summing = 0;
  size_t n;
  out->bytes = 0;
  out->frames = 0;
  if (f == NULL) return -1;
  while ((n = fread(block, 1, sizeof block, f)) > 0) {
    size_t i;
    out->bytes += (long long)n;
    for (i = 0; i < n; ++i) {
      unsigned char b = block[i];
      if (b == '$') {
        summing = 1;
        sum = 0;
      } else if (b == '*') {
        summing = 0;
      } else if (b == '\n') {
        /* An exclusive-or of bytes never exceeds 0xFF, so each line feed adds one. */
        out->frames += sum != 0x100; /* the sum is used, so the loop is not taken away */
      } else if (summing) {
        sum ^= b;
      }
    }
  }
  fclose(f);
  return 0;
}
