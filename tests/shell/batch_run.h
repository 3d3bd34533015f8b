// The batch extraction run in a rig's folder, as a user in that folder would run it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rig/rig.h"
#include "shell/batch_xtract.h"

// Runs `vestor ARGS` as the batch extraction in the rig's folder.
inline int batch_in(const Rig& rig, std::vector<std::string> args) {
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(rig.dir);
  args.insert(args.begin(), "vestor");
  int status = run_batch_extraction(args);
  std::filesystem::current_path(before);
  return status;
}
