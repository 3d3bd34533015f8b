// The settings files: whatever "vestor.cfg" or "vestor.ini" holds (the first byte picks which),
// start-up comes up with a sound screen, and the file the program then writes reads back to
// the same settings and is written again unchanged.
#include "config/settings_files.h"
#include "fuzz_program.h"

namespace {

void remove_settings() {
  for (const char* name : {kMainSettingsFile, kPortSettingsFile}) {
    std::remove((fuzz::work_folder() + "/" + name).c_str());
    std::remove((fuzz::work_folder() + "/" + name + kBadSettingsSuffix).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool main_file = (data[0] & 1) == 0;
  const char* name = main_file ? kMainSettingsFile : kPortSettingsFile;
  remove_settings();
  fuzz::write_file(name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string written;
  {
    fuzz::Program p;
    fuzz::check_screen(p);
    fuzz::check(main_file ? save_main_settings(p.v) : save_port_settings(p.v), "saving the settings");
    written = fuzz::read_file(name);
  }
  fuzz::Program again;
  fuzz::check(again.v.settings_files.notices.empty() && again.v.settings_files.put_aside.empty(),
              "a file the program wrote did not read back");
  fuzz::check(fuzz::read_file(name) == written, "reading the file changed it");
  fuzz::check(main_file ? save_main_settings(again.v) : save_port_settings(again.v),
              "saving the settings again");
  fuzz::check(fuzz::read_file(name) == written, "a file the program wrote read back to other settings");
  return 0;
}
