/*
 * Draws the text screen, and the side area around it, through curses. begin() saves the terminal,
 * starts curses and prepares colours, glyphs and restore bytes; present() starts it on demand,
 * takes in a size change, then sends the cells that differ from the copies kept of the last frame.
 * A window too small gets a notice instead. Curses state lives in Impl, and the guard is told when
 * the terminal is taken and given back, so that a signal can undo the screen at any point between.
 */
#include "host/terminal/terminal_presenter.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "host/key_map.h"
#include "host/terminal/colour_map.h"
#include "host/terminal/terminal_check.h"
#include "host/terminal/cp437.h"
#include "host/terminal/frame_diff.h"
#include "host/terminal/terminal_guard.h"

// Curses comes last and without its macros, so none of its names can reach the code above.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

constexpr int kNoPair = -1;

// A terminfo string capability, or empty when the terminal has none.
std::string capability(const char* name) {
  char* s = tigetstr(name);
  // tigetstr answers -1 for a name that is no string capability and null for one that is absent;
  // both become empty here.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// Drops "$<...>" padding, which only the terminfo output routines understand.
std::string without_padding(const std::string& s) {
  // "ab$<5>c" becomes "abc"; a "$<" without its closing ">" is kept as it stands.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// Goes past stdio, so what curses or printf left in the stdout buffer is flushed first to keep the
// bytes in order.
void write_stdout(const std::string& s) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

struct TerminalPresenter::Impl {
  SCREEN* curses = nullptr;
  bool begun = false;
  bool failed = false;
  int tty_fd = STDOUT_FILENO;
  int rows = 0;
  int cols = 0;
  int notice_rows = -1;  // size for which the too-small notice is on the terminal
  int notice_cols = -1;
  bool resize_pending = false;  // a resize taken by terminal_size() that present() has not seen
  ScreenFrame drawn{};
  std::vector<SideCell> side_drawn;  // the side area as drawn, rows x cols of the terminal
  uint64_t side_generation = 0;
  ScreenFrame now{};
  bool drawn_valid = false;
  uint64_t generation = 0;
  int cursor_row = 0;
  int cursor_col = 0;
  int cursor_visible = -1;
  int bells = 0;
  int colours = 0;
  int pairs = 0;
  int next_pair = 1;
  // Filled as colours come into use, since a terminal may offer fewer pairs than the 256
  // combinations.
  int pair_of[16][16];  // terminal colour pair for each terminal (fg, bg), kNoPair until used
  wchar_t glyph[256];
  bool unicode = false;
  std::string cursor_style_end;
  // On a terminal without an alternate screen the program's screen stays behind when it
  // ends: it is cleared then, so the shell does not write over it. Empty otherwise.
  std::string screen_clear_at_end;

  void set_up_glyphs();
  void add_described_keys(KeyDecoder& decoder);
  void set_up_restore_bytes();
  void update_size();
  void show_notice();
  void draw_spans(const std::vector<ChangedSpan>& spans);
  void draw_side(const SideArea& side);
  void place_cursor(const TextScreen& screen);
  void ring_bells(const TextScreen& screen);
  int pair_for(const TerminalColour& t);
};

// Relies on the locale set in begin(): both the codeset and wcwidth follow LC_CTYPE. A character
// that is not exactly one column wide would shift the rest of its row, so it gets the ASCII form.
void TerminalPresenter::Impl::set_up_glyphs() {
  const char* codeset = nl_langinfo(CODESET);
  unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<uint8_t>(b);
    auto u = static_cast<wchar_t>(cp437_to_unicode(byte));
    if (unicode && ::wcwidth(u) == 1) {
      glyph[b] = u;
    } else {
      glyph[b] = static_cast<wchar_t>(cp437_ascii_fallback(byte));
    }
  }
}

// A key the terminal does not describe gives an empty sequence, which the decoder does not take,
// so no check is needed here.
void TerminalPresenter::Impl::add_described_keys(KeyDecoder& decoder) {
  static const char* const kFunctionCaps[12] = {"kf1", "kf2", "kf3", "kf4",  "kf5",  "kf6",
                                                "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"};
  for (int n = 1; n <= 12; ++n) {
    decoder.add_sequence(capability(kFunctionCaps[n - 1]), function_key(n, 0));
  }
  struct Cap {
    const char* name;
    uint8_t scan;
    uint16_t flags;
  };
  static const Cap kEditCaps[] = {
      {"kcuu1", scan::Up, 0},    {"kcud1", scan::Down, 0}, {"kcub1", scan::Left, 0},
      {"kcuf1", scan::Right, 0}, {"khome", scan::Home, 0}, {"kend", scan::End, 0},
      {"kpp", scan::PgUp, 0},    {"knp", scan::PgDn, 0},   {"kich1", scan::Ins, 0},
      {"kdch1", scan::Del, 0},   {"kcbt", scan::Tab, kShiftLeft},
  };
  for (const Cap& c : kEditCaps) decoder.add_sequence(capability(c.name), special_key(c.scan, c.flags));
}

// Called once the cursor style and the clearing text are known. The guard writes these bytes as
// they are, possibly from a signal handler, so padding marks must be gone by then.
void TerminalPresenter::Impl::set_up_restore_bytes() {
  std::string bytes = cursor_style_end + capability("sgr0") + capability("cnorm") +
                      capability("rmcup") + screen_clear_at_end;
  guard_set_restore_bytes(without_padding(bytes));
}

// Takes the window's present size and forgets all that was drawn: the next frame is sent whole,
// the notice is laid out again and the cursor's visibility is set anew. When the size cannot be
// asked, curses keeps the one it has.
void TerminalPresenter::Impl::update_size() {
  struct winsize ws;
  if (::ioctl(tty_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  getmaxyx(stdscr, rows, cols);
  drawn_valid = false;
  side_drawn.clear();  // cells beyond the screen are drawn anew from blanks
  werase(stdscr);
  notice_rows = notice_cols = -1;
  cursor_visible = -1;
  clearok(stdscr, TRUE);
}

void TerminalPresenter::Impl::show_notice() {
  // The notice for this size already stands, so repeated frames do not redraw it.
  if (notice_rows == rows && notice_cols == cols) return;
  notice_rows = rows;
  notice_cols = cols;
  char size_line[80];
  std::snprintf(size_line, sizeof size_line, "This terminal has %d x %d.", cols, rows);
  const char* paragraphs[] = {"VESTOR needs at least 80 x 43 (columns x rows).", size_line,
                              "Please enlarge the window."};
  // Words wrapped to the width; a word longer than the width is cut.
  std::vector<std::string> lines;
  for (const char* p : paragraphs) {
    std::string line;
    for (const char* w = p; *w != '\0';) {
      const char* end = std::strchr(w, ' ');
      std::string word(w, end ? static_cast<size_t>(end - w) : std::strlen(w));
      w = end ? end + 1 : w + word.size();
      // The 1 counts the joining space. At 20 columns, "This terminal has" (17) still takes "20",
      // reaching exactly 20, and "x" starts the next line.
      if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(cols)) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
  }
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const int count = static_cast<int>(lines.size());
  // Centred when there is room: 3 lines in 21 rows start at row 9. Otherwise the text starts at
  // the top and the loop cuts it at the last row.
  const int top = rows > count ? (rows - count) / 2 : 0;
  for (int i = 0; i < count && top + i < rows; ++i) {
    mvwaddnstr(stdscr, top + i, 0, lines[static_cast<size_t>(i)].c_str(), cols);
  }
  curs_set(0);
  cursor_visible = 0;
  wnoutrefresh(stdscr);
}

// Allots a curses pair the first time a combination is needed and finds it again afterwards.
// Numbering starts at 1 because pair 0 is the terminal's default colours.
int TerminalPresenter::Impl::pair_for(const TerminalColour& t) {
  int& p = pair_of[t.fg & 15][t.bg & 15];
  if (p != kNoPair) return p;
  if (next_pair >= pairs) return 0;  // out of pairs: the terminal's default colours
  p = next_pair++;
  init_pair(static_cast<short>(p), static_cast<short>(t.fg), static_cast<short>(t.bg));
  return p;
}

// Builds each span as one run of cells. A span stays within a row of the screen, so the run never
// exceeds kScreenCols cells.
void TerminalPresenter::Impl::draw_spans(const std::vector<ChangedSpan>& spans) {
  cchar_t run[kScreenCols];
  for (const ChangedSpan& span : spans) {
    int n = 0;
    for (int c = span.first_col; c <= span.last_col; ++c) {
      const ScreenCell& cell = now[static_cast<size_t>((span.row - 1) * kScreenCols + (c - 1))];
      TerminalColour t = map_pc_colour(cell.fg, cell.bg, colours);
      attr_t attr = A_NORMAL;
      if (t.bold) attr |= A_BOLD;
      if (t.reverse) attr |= A_REVERSE;
      // Below 8 colours no pair is made, and only bold and reverse tell the cells apart.
      int pair = colours >= 8 ? pair_for(t) : 0;
      wchar_t text[2] = {glyph[cell.ch], L'\0'};
      setcchar(&run[n], text, attr, static_cast<NCURSES_PAIRS_T>(pair), &pair);
      ++n;
    }
    // wadd_wchnstr neither wraps nor moves the cursor, so filling a row to its last column cannot
    // spill into the next one.
    if (wmove(stdscr, span.row - 1, span.first_col - 1) != ERR) wadd_wchnstr(stdscr, run, n);
  }
}

// Draws the side area's cells that differ from those drawn; the cells of the screen are left
// to draw_spans. A cell the area does not hold is drawn blank.
void TerminalPresenter::Impl::draw_side(const SideArea& side) {
  const auto total = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  // A copy of another size, or one emptied by update_size, cannot be compared with; every side
  // cell is then drawn, even those equal to a blank.
  const bool fresh = side_drawn.size() != total;
  if (fresh) side_drawn.assign(total, SideCell{});
  else if (side.generation() == side_generation) return;
  side_generation = side.generation();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      // Screen positions keep an unused place in side_drawn, so that the index stays plain row and
      // column arithmetic.
      if (r <= kScreenRows && c <= kScreenCols) continue;
      const SideCell cell = side.at(r, c);
      SideCell& was = side_drawn[static_cast<size_t>((r - 1) * cols + (c - 1))];
      if (!fresh && was == cell) continue;
      was = cell;
      TerminalColour t = map_pc_colour(cell.fg, cell.bg, colours);
      attr_t attr = A_NORMAL;
      if (t.bold) attr |= A_BOLD;
      if (t.reverse) attr |= A_REVERSE;
      int pair = colours >= 8 ? pair_for(t) : 0;
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      // Anything beyond printable ASCII needs a UTF-8 locale and a width of one column, otherwise
      // "*" holds its place. Control codes become blanks, as they would not fill a cell.
      if (cell.ch > 0x7E && (!unicode || ::wcwidth(text[0]) != 1)) text[0] = L'*';
      if (cell.ch < 0x20) text[0] = L' ';
      cchar_t one;
      setcchar(&one, text, attr, static_cast<NCURSES_PAIRS_T>(pair), &pair);
      mvwadd_wchnstr(stdscr, r - 1, c - 1, &one, 1);
    }
  }
}

void TerminalPresenter::Impl::place_cursor(const TextScreen& screen) {
  const int visible = (screen.cursor_shape() & kCursorHidden) ? 0 : 1;
  if (visible != cursor_visible) {
    curs_set(visible);
    cursor_visible = visible;
  }
  cursor_row = screen.row();
  cursor_col = screen.col();
  wmove(stdscr, cursor_row - 1, cursor_col - 1);
}

void TerminalPresenter::Impl::ring_bells(const TextScreen& screen) {
  // Every bell the program rang since the last frame, not one for all of them.
  const int count = screen.bell_count();
  // With 3 bells rung so far and a count of 5, this beeps twice.
  for (int i = bells; i < count; ++i) beep();
  bells = count;
}

TerminalPresenter::TerminalPresenter(TerminalInput& input)
    : input_(input), impl_(std::make_unique<Impl>()) {
  for (auto& row : impl_->pair_of) {
    for (int& p : row) p = kNoPair;
  }
}

TerminalPresenter::~TerminalPresenter() { end(); }

bool TerminalPresenter::can_begin(std::string& why) { return terminal_can_show_screen(why); }

bool TerminalPresenter::usable() const { return !impl_->failed; }

void TerminalPresenter::begin() {
  Impl& m = *impl_;
  if (m.begun || m.failed) return;
  // A failure is remembered, so later frames do not try again, and the stop request lets the main
  // loop end in its normal way.
  auto fail = [&](const char* why) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "vestor: %s (TERM=%s)\n", why, term ? term : "");
    m.failed = true;
    input_.request_stop();
  };
  if (!::isatty(STDOUT_FILENO)) return fail("the output is not a terminal");
  // Settings and size are taken from the input when it is a terminal; with input from a file or
  // pipe the output serves instead.
  m.tty_fd = ::isatty(input_.input_fd()) ? input_.input_fd() : STDOUT_FILENO;

  // Handlers first, so curses keeps its own off these signals.
  guard_install_handlers(input_.wake_fd());
  // Must precede newterm, which changes the settings that a restore has to bring back.
  guard_save_terminal(m.tty_fd);
  std::setlocale(LC_CTYPE, "");  // characters only: number formats stay as they are

  m.curses = newterm(nullptr, stdout, stdin);
  if (m.curses == nullptr) return fail("cannot use this terminal");
  set_term(m.curses);
  m.begun = true;
  // From here on a signal or an exit gives the saved settings back; the bytes that undo the screen
  // are added further down.
  guard_set_taken(true);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Replaces the mode curses has just set with the guard's own. def_prog_mode then records it as
  // the mode curses returns to. An erase character of 0, or -1 for a failure, leaves the decoder's
  // default.
  int erase = guard_enter_raw_mode();
  if (erase > 0) input_.decoder().set_erase_char(static_cast<uint8_t>(erase));
  def_prog_mode();

  // NO_COLOR set to anything but an empty text asks for the monochrome rendering.
  const char* no_colour = std::getenv("NO_COLOR");
  // Without colours the count stays 0, which makes map_pc_colour choose the monochrome rendering.
  if (has_colors() && (no_colour == nullptr || *no_colour == '\0')) {
    start_color();
    m.colours = COLORS;
    m.pairs = COLOR_PAIRS;
  }
  m.set_up_glyphs();
  m.add_described_keys(input_.decoder());

  // An underline cursor where the terminal lets the cursor style be chosen.
  std::string style = capability("Ss");
  if (!style.empty()) {
    putp(tiparm(style.c_str(), 4));
    m.cursor_style_end = capability("Se");
  }
  if (capability("rmcup").empty()) m.screen_clear_at_end = capability("clear");
  m.set_up_restore_bytes();

  m.update_size();
  // If the terminal grants the request, its size change arrives as a signal and a later present()
  // picks it up; until then the notice is shown.
  if (m.rows < kScreenRows || m.cols < kScreenCols) {
    const char* term = std::getenv("TERM");
    // Ask a terminal that understands it for 80 x 43; others ignore the request.
    if (term != nullptr && std::strstr(term, "xterm") != nullptr) write_stdout("\033[8;43;80t");
  }
}

void TerminalPresenter::end() {
  Impl& m = *impl_;
  if (!m.begun) return;
  // Cleared at once, so the destructor does nothing after an explicit end().
  m.begun = false;
  if (!m.cursor_style_end.empty()) putp(m.cursor_style_end.c_str());
  curs_set(1);
  endwin();
  std::fflush(stdout);
  // Comes after endwin and the flush, so nothing curses still had to send lands on the cleared
  // screen.
  if (!m.screen_clear_at_end.empty()) write_stdout(without_padding(m.screen_clear_at_end));
  delscreen(m.curses);
  m.curses = nullptr;
  // Given back only now, so that a signal during the steps above still restores the terminal.
  guard_set_taken(false);  // endwin gave the settings back
}

void TerminalPresenter::present(const TextScreen& screen) {
  Impl& m = *impl_;
  if (!m.begun) begin();
  if (!m.begun) return;
  // A resize already taken by terminal_size() leaves the guard's flag unread, so a newer change
  // waits for the next frame.
  const bool resized = m.resize_pending || guard_take_resize();
  m.resize_pending = false;
  if (resized) m.update_size();
  if (m.rows < kScreenRows || m.cols < kScreenCols) {
    m.show_notice();
    // Bells sound even while the screen is hidden, instead of piling up until the window is large
    // enough.
    m.ring_bells(screen);
    doupdate();
    return;
  }
  const bool side_same = m.side_drawn.size() == static_cast<size_t>(m.rows) * static_cast<size_t>(m.cols) &&
                         screen.side().generation() == m.side_generation;
  // The cursor's position is compared separately from the generation, so a frame in which only the
  // cursor moved is still sent.
  if (!resized && m.drawn_valid && side_same && screen.generation() == m.generation &&
      screen.row() == m.cursor_row && screen.col() == m.cursor_col) {
    return;
  }
  if (m.rows > kScreenRows || m.cols > kScreenCols) m.draw_side(screen.side());
  m.generation = screen.generation();
  capture_frame(screen, m.now);
  m.draw_spans(changed_spans(m.drawn_valid ? &m.drawn : nullptr, m.now));
  m.drawn = m.now;
  m.drawn_valid = true;
  // Follows all drawing, because drawing moves the curses cursor and the refresh leaves the
  // terminal's cursor where the window's stands.
  m.place_cursor(screen);
  m.ring_bells(screen);
  wnoutrefresh(stdscr);
  doupdate();
}

TerminalSize TerminalPresenter::terminal_size() {
  Impl& m = *impl_;
  if (!m.begun) return {};
  // Reading the guard's flag uses it up, so the change is noted for present(), which would
  // otherwise not know that its frame is stale.
  if (guard_take_resize()) {
    m.update_size();
    m.resize_pending = true;
  }
  return {m.rows, m.cols};
}
