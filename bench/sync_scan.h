/* The reference for the playback benchmarks: a plain C scan of a capture file that finds each
 * binary frame's sync word and skips the frame by its word count, checking nothing else (or,
 * for an NMEA capture, finds each sentence and sums its bytes). */
#ifndef VESTOR_BENCH_SYNC_SCAN_H
#define VESTOR_BENCH_SYNC_SCAN_H

#ifdef __cplusplus
extern "C" {
#endif

struct sync_scan_result {
  long long bytes;  /* bytes read from the file */
  long long frames; /* frames found */
};

/* Scans the file at `path`; returns 0, or -1 when it cannot be read. */
int sync_scan_file(const char *path, struct sync_scan_result *out);

/* The same for an NMEA capture: counts the sentences from each '$' to its line feed and
 * exclusive-ors the bytes between '$' and '*', checking nothing. */
int sentence_scan_file(const char *path, struct sync_scan_result *out);

#ifdef __cplusplus
}
#endif

#endif
