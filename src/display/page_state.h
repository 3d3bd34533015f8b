// What the display pages keep between messages (status texts, counts, the W counter).
#pragma once

struct PageState {};
