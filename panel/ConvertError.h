#pragma once
// A voltage field whose text is not a number. Raised by the start button and
// shown by the application's error handler; the message is UTF-8.
#include <stdexcept>
#include <string>

namespace quelmar {

class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quelmar
