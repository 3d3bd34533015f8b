/*
 * Runs a simulated receiver from power-on over a span of simulated time and hands over the bytes
 * it sends, either in memory from a single step or to a stream in steps of a minute. The file
 * variant opens and closes the path around the stream variant, and a failure in opening, writing
 * or closing ends as -1.
 */
#include "sim/capture_generation.h"

#include <algorithm>

#include "sim/receiver_sim.h"

std::vector<uint8_t> generate_capture_bytes(const SimOptions& options, double seconds) {
  SimReceiver sim;
  sim_power_on(sim, options);
  std::vector<uint8_t> out;
  sim_step_to(sim, seconds, out);
  return out;
}

int write_capture(const SimOptions& options, double seconds, std::FILE* out, std::FILE* truth) {
  SimReceiver sim;
  SimOptions with_truth = options;
  // The row loop below prints without testing `truth`, so rows may be kept only when there is a
  // stream for them.
  with_truth.keep_truth = truth != nullptr;
  sim_power_on(sim, with_truth);
  std::vector<uint8_t> chunk;
  for (double t = 0.0; t < seconds;) {
    // For 150 seconds the steps end at 60, 120 and 150.
    t = std::min(seconds, t + 60.0);
    chunk.clear();
    sim_step_to(sim, t, chunk);
    if (!chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
      return -1;
    for (const SimTruth& row : sim.truth)
      if (std::fprintf(truth, "%u %u %.9f %.9f %.4f\n", row.week, row.seconds_of_week,
                       row.latitude_deg, row.longitude_deg, row.height_m) < 0)
        return -1;
    // Without this the next step would print the same rows again.
    sim.truth.clear();
  }
  if (truth != nullptr && std::fflush(truth) != 0) return -1;
  return std::fflush(out) == 0 ? 0 : -1;
}

int write_capture_file(const SimOptions& options, double seconds, const std::string& path,
                       std::FILE* truth) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  int status = write_capture(options, seconds, f, truth);
  if (std::fclose(f) != 0) status = -1;
  return status;
}
