#include "shell/colour_keys.h"

#include "config/settings_files.h"
#include "console/status_fields.h"
#include "korvane/korvane_pages.h"
#include "shell/menu_pages.h"
#include "shell/screen_layout.h"
#include "vestor.h"

namespace {

int& colour_of(ScreenColours& c, ColourSetting which) {
  switch (which) {
    case ColourSetting::MainBackground: return c.main_background;
    case ColourSetting::MainText: return c.main_text;
    case ColourSetting::MainData: return c.main_data;
    case ColourSetting::MenuBackground: return c.menu_background;
    case ColourSetting::MenuKey: return c.menu_key;
    case ColourSetting::MenuDescription: return c.menu_description;
  }
  return c.main_data;
}

}  // namespace

void step_colour(Vestor& v, ColourSetting which) {
  int& colour = colour_of(v.config.colours, which);
  // A value read from the settings file may lie outside 0-15; it also restarts at 0.
  colour = (colour >= 15 || colour < 0) ? 0 : colour + 1;
  restore_main_colours(v);
  v.host.screen.clear();
  v.shell.menu_shown = true;
  v.shell.menu_page = 4;
  show_menu_page(v, 4);
  paint_labels(v);
  // The KORVANE visible-satellite list is kept, so it comes back at once; the other protocols
  // redraw their own list with their next message, and a KORVANE list would only stand in it.
  if (v.shell.protocol == KorvaneBinary) show_korvane_visible_satellites(v);
  save_main_settings(v);
}
