// The menu area's four function-key menu pages and the two command bars under them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct Vestor;

// One menu line: a key name in the menu key colour, then its description. `other` replaces
// the description in the protocols outside `protocols` (a mask; 0 means every protocol).
struct MenuEntry {
  const char* key;
  const char* text;
  uint16_t protocols = 0;
  const char* other = nullptr;
};

struct MenuPage {
  const char* title;
  std::array<MenuEntry, 12> entries;  // rows 2-13
};

// The four pages, page 1 first; the manual lists them from here.
std::span<const MenuPage> menu_pages();

// Paints menu page 1-4 (any other number paints page 1 and makes the page number 1) and turns
// menu shown on; does nothing during playback.
void show_menu_page(Vestor& v, int page);
// Paints the playback command bar over rows 15-18 of the menu area.
void show_playback_bar(Vestor& v);
