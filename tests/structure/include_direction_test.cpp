// The direction of the layers, read from the source tree: every #include of src/ is checked
// against the rules below, and neither the includes between units (a header and its source
// file) nor those between folders may form a circle. The tree is the one this test was built
// from (VESTOR_SOURCE_DIR).
//
//   host/      the platform; includes only host/ and the system
//   console/   the operator's side of the screen; includes host/ and the state records
//   the subsystems, from the wire up; each may include host/, console/, the state records, its
//   own folder and the folders before it in this list, never one after it:
//     counters/  the message counters and their table
//     shown/     page text, position and time formats, the position last shown
//     serial/    ports, receive rings, the correction source, capture
//     config/    the settings files, the datum table, the correction source settings
//     binproto/  the binary frame (checksums, words, send) and the TALVEX messages
//     files/     almanac, subframes, SVD, frequency standard and datum stores
//     korvane/   the KORVANE binary messages and their pages
//     nmea/      the NMEA-0183 sentences and their pages
//     display/   the TALVEX pages
//     dispatch/  the frame collector and the TALVEX dispatch to the pages
//     net/       the network correction source, position reports, the shared link
//     control/   the receiver questions, correction forwarding, the flash upload
//     dialogs/   the three receivers' dialog branch tables
//     sim/       the receiver simulators and the demo
//     report/    the accuracy report of an LLA file and the time-to-first-fix results
//   shell/, main.cpp
//              the top; may include everything
//   state records (vestor.h, every *_state.h, binproto/nav_records.h, binproto/message_records.h,
//   binproto/status_records.h, console/protocol_mode.h)
//              plain records anyone may include; they include only host/ and other records
//
// Threads, polling, descriptors, signals, terminal modes and curses are the platform's: only
// host/ includes their headers, and the simulator's real-time pump and program, which run the
// simulated receiver on a descriptor of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string target;  // as written between the quotes or brackets
  bool system = false;
  int line = 0;
};

using Tree = std::map<std::string, std::vector<Include>>;  // path below src/ -> its includes

Tree read_tree(const fs::path& src) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string name = fs::relative(entry.path(), src).generic_string();
    std::vector<Include>& includes = tree[name];
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      size_t at = text.find_first_not_of(" \t");
      if (at == std::string::npos || text.compare(at, 8, "#include") != 0) continue;
      size_t open = text.find_first_of("\"<", at + 8);
      if (open == std::string::npos) continue;
      char close_char = text[open] == '"' ? '"' : '>';
      size_t close = text.find(close_char, open + 1);
      if (close == std::string::npos) continue;
      includes.push_back({text.substr(open + 1, close - open - 1), close_char == '>', line});
    }
  }
  return tree;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_state_record(const std::string& path) {
  return path == "vestor.h" || path.ends_with("_state.h") || path == "binproto/nav_records.h" ||
         path == "binproto/message_records.h" || path == "binproto/status_records.h" ||
         path == "console/protocol_mode.h";
}

// The subsystem folders from the wire up: a folder may include those before it.
const std::vector<std::string>& subsystem_order() {
  static const std::vector<std::string> order = {
      "counters", "shown",    "serial", "config",  "binproto", "files",   "korvane",
      "nmea",     "display",  "dispatch", "net",   "control",  "dialogs", "sim",
      "report"};
  return order;
}

constexpr int kUnplaced = -1;
constexpr int kTop = 1000;

// 0 the platform, 1 the console, 2... the subsystems in their order, kTop the top; kUnplaced a
// folder the order does not name.
int layer_of(const std::string& path) {
  std::string folder = folder_of(path);
  if (folder == "host") return 0;
  if (folder == "console") return 1;
  if (folder == "shell" || folder.empty()) return kTop;
  const std::vector<std::string>& order = subsystem_order();
  auto at = std::find(order.begin(), order.end(), folder);
  return at == order.end() ? kUnplaced : 2 + static_cast<int>(at - order.begin());
}

bool may_include_platform_headers(const std::string& path) {
  return folder_of(path) == "host" || path.starts_with("sim/sim_pump.") ||
         path == "sim/main_sim.cpp";
}

const std::set<std::string>& platform_headers() {
  static const std::set<std::string> headers = {
      "thread",       "poll.h",  "sys/poll.h", "fcntl.h",     "unistd.h",         "signal.h",
      "csignal",      "pthread.h", "termios.h", "sys/ioctl.h", "sys/select.h",     "curses.h",
      "ncurses.h",    "ncursesw/curses.h"};
  return headers;
}

std::string unit_of(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Circles: depth-first search, reporting each back edge with the path that closes it.
void add_circles(std::map<std::string, std::set<std::string>> edges, const std::string& label,
                 std::vector<std::string>& faults) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> stack;
  auto visit = [&](auto& self, const std::string& node) -> void {
    state[node] = 1;
    stack.push_back(node);
    for (const std::string& next : edges[node]) {
      if (state[next] == 1) {
        auto from = std::find(stack.begin(), stack.end(), next);
        std::string circle;
        for (auto it = from; it != stack.end(); ++it) circle += *it + " -> ";
        faults.push_back(label + circle + next);
      } else if (state[next] == 0) {
        self(self, next);
      }
    }
    stack.pop_back();
    state[node] = 2;
  };
  std::vector<std::string> nodes;
  for (const auto& [node, targets] : edges) nodes.push_back(node);
  for (const std::string& node : nodes)
    if (state[node] == 0) visit(visit, node);
}

// One line per include that breaks a rule, one per folder outside the order, and one per
// circle between units or between folders.
std::vector<std::string> direction_faults(const Tree& tree) {
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> unit_edges;
  std::map<std::string, std::set<std::string>> folder_edges;  // the state records aside
  std::set<std::string> unplaced;
  for (const auto& [path, includes] : tree) {
    if (layer_of(path) == kUnplaced && unplaced.insert(folder_of(path)).second)
      faults.push_back(folder_of(path) + "/ has no place in the order of the subsystems");
    for (const Include& inc : includes) {
      std::string where = path + ":" + std::to_string(inc.line) + ": ";
      if (inc.system) {
        if (platform_headers().count(inc.target) != 0 && !may_include_platform_headers(path))
          faults.push_back(where + "platform header <" + inc.target + "> outside host/");
        continue;
      }
      if (tree.count(inc.target) == 0) continue;  // not a file of src/
      if (unit_of(inc.target) != unit_of(path))
        unit_edges[unit_of(path)].insert(unit_of(inc.target));
      if (!is_state_record(path) && !is_state_record(inc.target) &&
          folder_of(inc.target) != folder_of(path))
        folder_edges[folder_of(path)].insert(folder_of(inc.target));
      if (is_state_record(path)) {
        if (!is_state_record(inc.target) && layer_of(inc.target) != 0)
          faults.push_back(where + "a state record includes \"" + inc.target + "\"");
      } else if (!is_state_record(inc.target) && layer_of(path) != kUnplaced &&
                 layer_of(inc.target) > layer_of(path)) {
        faults.push_back(where + "includes \"" + inc.target + "\" of a layer above it");
      }
    }
  }
  add_circles(unit_edges, "include circle: ", faults);
  add_circles(folder_edges, "folder circle: ", faults);
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(IncludeDirection, SourceTreeKeepsTheLayers) {
  fs::path src = fs::path(VESTOR_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "console")) << src;
  std::vector<std::string> faults = direction_faults(read_tree(src));
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A small tree written to a temporary folder with one fault planted in it.
class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vestor_include_direction_" + std::to_string(::testing::UnitTest::GetInstance()
                                                              ->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    write("host/host.h", "#include <thread>\n");
    write("vestor.h", "#include \"host/host.h\"\n#include \"shell/shell_state.h\"\n");
    write("shell/shell_state.h", "#include \"console/protocol_mode.h\"\n");
    write("console/protocol_mode.h", "");
    write("console/prompt_line.h", "");
    write("console/prompt_line.cpp", "#include \"console/prompt_line.h\"\n#include \"vestor.h\"\n");
    write("display/page.cpp", "#include \"console/prompt_line.h\"\n#include <cstdio>\n");
    write("shell/menu.h", "");
    write("shell/menu.cpp", "#include \"shell/menu.h\"\n#include \"display/page.h\"\n");
    write("display/page.h", "");
    write("serial/uart.h", "");
    write("serial/ring.cpp", "#include \"serial/uart.h\"\n");
    write("binproto/frame_checksum.h", "");
    write("binproto/frame_send.cpp",
          "#include \"serial/uart.h\"\n#include \"binproto/frame_checksum.h\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }
  std::vector<std::string> faults() { return direction_faults(read_tree(root_)); }

  fs::path root_;
};

TEST_F(PlantedTree, CleanTreePasses) { EXPECT_TRUE(faults().empty()) << joined(faults()); }

TEST_F(PlantedTree, EachPlantedFaultIsFound) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"a subsystem includes the top", "display/page.cpp", "#include \"shell/menu.h\"\n",
       "display/page.cpp:3: includes \"shell/menu.h\""},
      {"the console includes a subsystem", "console/prompt_line.cpp",
       "#include \"display/page.h\"\n", "console/prompt_line.cpp:3: includes \"display/page.h\""},
      {"the platform includes the console", "host/host.h", "#include \"console/prompt_line.h\"\n",
       "host/host.h:2: includes"},
      {"a state record includes the console", "shell/shell_state.h",
       "#include \"console/prompt_line.h\"\n", "a state record includes"},
      {"a subsystem includes a thread header", "display/page.cpp", "#include <thread>\n",
       "platform header <thread>"},
      {"the console includes unistd", "console/prompt_line.cpp", "  #include <unistd.h>\n",
       "platform header <unistd.h>"},
      {"a circle between units", "display/page.h", "#include \"display/other.h\"\n",
       "include circle: display/other -> display/page -> display/other"},
      {"a circle through three folders", "console/protocol_mode.h",
       "#include \"shell/menu.h\"\n", "include circle: "},
      {"a folder includes one later in the order", "serial/uart.h",
       "#include \"display/page.h\"\n",
       "serial/uart.h:1: includes \"display/page.h\" of a layer above it"},
      {"two folders include each other, no unit circle", "serial/ring.cpp",
       "#include \"binproto/frame_checksum.h\"\n",
       "folder circle: binproto -> serial -> binproto"},
      // Last: the file it writes stays behind.
      {"a folder the order does not name", "extra/thing.cpp", "#include \"serial/uart.h\"\n",
       "extra/ has no place in the order of the subsystems"},
  };
  write("display/other.h", "#include \"display/page.h\"\n");
  // The extra unit alone closes no circle: the one planted below does.
  std::vector<std::string> before = faults();
  ASSERT_TRUE(before.empty()) << joined(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string saved;
    {
      std::ifstream in(root_ / c.file);
      saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    write(c.file, saved + c.text);
    std::string found = joined(faults());
    EXPECT_NE(found.find(c.expected), std::string::npos) << found;
    write(c.file, saved);
  }
}

}  // namespace
