// The settings of "vestor.cfg" that are not shell state: datum, reference position and the
// solution filter thresholds.
#pragma once

struct ConfigState {};
