// The three panels beside the screen, each drawn on a rectangle of the side area.
//
// Sky plot: row 1 the title; the plot's radius R = min((rows - 3) / 2, (cols - 5) / 4) rows
// (2R columns, as a cell is twice as tall as it is wide), centred at row 2 + R, column 2R + 2
// of the rectangle; rings at elevations 0, 30 and 60 degrees in braille dots, north up. A
// satellite at azimuth a and elevation e, d = (90 - e) / 90, has its mark at row
// centre - round(d R cos a), column centre + round(2 d R sin a): a filled circle when it is
// used in the solution, an open one when it is only tracked or in view, its number after it.
//
// Signal bars: row 1 the title, then one row per satellite with a signal, in number order:
// its number in columns 1-3, '*' in column 4 when it is used, the bar from column 6 over
// cols - 9 columns in eighths of a cell (round(level x width x 8 / full level)), the level in
// the last three columns; the bar's colour tells the strength (below 30, below 40, above).
//
// Fix scatter: row 1 the title, row 2 the scale and CEP50, the plot from row 3 with
// P = min(rows - 2, cols / 2) rows and 2P columns, the reference position at its centre dot
// (2P, 2P) in braille dots (x right, y down). The scale is the smallest 1, 2 or 5 x 10^n
// metres (at least 1) that holds every offset; an offset of east and north metres is the dot
// 2P + round(east / scale x (2P - 1)), 2P - round(north / scale x (2P - 1)). The newest fix is
// a diamond in its cell; the CEP50 (median distance from the points' mean) is a ring round the
// mean.
#pragma once

#include "shell/panel_canvas.h"
#include "shell/side_panel_data.h"

struct Vestor;

void draw_sky_plot(SideArea& area, const PanelRect& r, const PanelSatellites& sats,
                   const PanelColours& colours);
void draw_signal_bars(SideArea& area, const PanelRect& r, const PanelSatellites& sats,
                      const PanelColours& colours);
void draw_fix_scatter(Vestor& v, SideArea& area, const PanelRect& r, const PanelColours& colours);
