#include "shell/xtract_svd.h"

#include <cctype>
#include <string>

#include "console/dialog.h"
#include "console/prompt_line.h"
#include "files/svd_extraction.h"
#include "vestor.h"

namespace {

constexpr size_t kAnswerLength = 3;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Asks one question; nothing when cancelled or when the answer is none of `allowed` (then
// refused, and a blank is kept as the next default).
bool ask_choice(Vestor& v, const char* prompt, std::string& answer,
                std::initializer_list<const char*> allowed) {
  auto a = ask_string(v, prompt, answer, kAnswerLength);
  if (!a) return false;
  answer = upper(*a);
  for (const char* ok : allowed)
    if (answer == ok) return true;
  answer = " ";
  refuse_answer(v, "INVALID RESPONSE!");
  return false;
}

}  // namespace

int svd_xtract_questions(Vestor& v) {
  SvdState& s = v.svd;
  if (!ask_choice(v, "DATA EXTRACTION TYPE (EPH, ALM, UTC, ALL) -> ", s.type_answer,
                  {"EPH", "ALM", "UTC", "ALL"}))
    return 1;
  const std::string type = s.type_answer;
  if (!ask_choice(v, "Would you like to use Fast Extract (Y, N) -> ", s.fast_answer, {"Y", "N"}))
    return 1;
  const bool all = type == "ALL";
  const char* failed =
      start_svd_extraction(v, {all || type == "EPH", all || type == "ALM", all || type == "UTC"});
  if (failed != nullptr) {
    show_prompt_message(v, std::string("COULDN'T OPEN FILE ") + failed + "!");
    return 1;
  }
  // Turned on only once the extraction starts: it holds back every message but 1102.
  v.bin.fast_extract = s.fast_answer == "Y";
  return 0;
}
