#pragma once
// An error whose message is kept whole. what() is a C string and ends at the
// first NUL character; a message that quotes what the user entered may hold
// NULs, so the error box reads Message() instead.
#include <memory>
#include <stdexcept>
#include <string>

namespace quelmar {

class TextError : public std::runtime_error {
 public:
  explicit TextError(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  // The whole message, UTF-8.
  const std::string& Message() const noexcept { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;  // shared: copying the error cannot throw
};

}  // namespace quelmar
