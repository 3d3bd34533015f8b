// The panels beside the 80 x 43 screen on a larger terminal: the sky plot, the signal bars
// and the fix scatter. With at least 132 columns they are drawn right of the screen, else with
// at least 70 rows below it; on a smaller terminal nothing is drawn. V hides and shows them;
// they start hidden in the raw byte view, which keeps a V setting of its own.
#pragma once

struct Vestor;

// The smallest terminal that has room for the panels, right of or below the screen.
constexpr int kPanelsRightCols = 132;
constexpr int kPanelsBelowRows = 70;
// The largest terminal the side area covers; cells past it stay blank.
constexpr int kSideAreaMaxRows = 300;
constexpr int kSideAreaMaxCols = 600;

// The shortest time between two paintings for new satellites or fixes alone.
constexpr double kPanelRepaintSeconds = 0.5;

// Paints the panels into the screen model's side area when what they show, the terminal's size
// or their V setting has changed (called when the screen is presented); what the messages
// change is painted at most once in kPanelRepaintSeconds.
void paint_side_panels(Vestor& v);

// The V key: hides or shows the panels of the current view (the data screen or the raw byte
// view).
void toggle_side_panels(Vestor& v);
