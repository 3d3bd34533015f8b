// The earth-centred navigation page (message 1001): time and status, position and velocity
// X, Y, Z, error estimates, and the "PV" and "COV" extraction lines.
#include <cstdio>

#include "console/status_fields.h"
#include "console/text_format.h"
#include "display/nav_pages.h"
#include "shown/nav_solution_fields.h"
#include "shown/page_text.h"
#include "vestor.h"

void show_message_1001(Vestor& v, const Record1001& rec) {
  const SolutionHeader& h = rec.header;
  // The texts are built first because their time serves both the extraction lines and the header.
  SolutionTexts t = solution_texts(v, h, 3);
  const ErrorEstimates& e = rec.errors;

  // The filter runs before show_filter_status, which shows the result held in v.pages.filtered. A
  // fix that fails it writes no extraction line but is still painted.
  if (navigation_filter_passes(v, h)) {
    if (extracting(v, "PV")) {
      // Record values are hundredths: a position of 123456 is written as 1234.6 and a velocity of
      // 250 as 2.50.
      write_formatted(v.shell.extraction_file,
                   "%16.9f \t%10.1f \t%10.1f \t%10.1f \t%8.2f \t%8.2f \t%8.2f\n",
                   t.time.seconds, rec.position[0] * 0.01, rec.position[1] * 0.01,
                   rec.position[2] * 0.01, rec.velocity[0] * 0.01, rec.velocity[1] * 0.01,
                   rec.velocity[2] * 0.01);
    } else if (extracting(v, "COV")) {
      write_covariance_line(v, t.time.seconds, e);
    }
  }
  show_filter_status(v, v.pages.filtered);

  show_solution_header(v, h, t);
  // X, Y and Z take rows 18 to 20, with position and velocity side by side.
  for (int k = 0; k < 3; ++k) {
    put_formatted_at(v, 18 + k, 8, "%10.1f", rec.position[k] * 0.01);
    put_formatted_at(v, 18 + k, 24, "%6.2f", rec.velocity[k] * 0.01);
  }
  put_formatted_at(v, 11, 22, "%3d", rec.datum);
  show_error_estimates(v, e, 36);
}
