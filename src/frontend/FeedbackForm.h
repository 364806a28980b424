#pragma once
// The address of the feedback web form, for both menus' contact buttons: the remote format
// filled with the player's cloud id, an empty field, the social name and "Comments". The
// values are form-escaped, so none of them can add a field; a format that does not read
// falls back to the built-in one.
#include <string>

namespace zibbo {

class FeedbackForm {
 public:
  static std::string Address();

  FeedbackForm() = delete;
};

}  // namespace zibbo
