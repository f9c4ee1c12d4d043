#pragma once
// A voltage field whose text is not a number. Raised by the start button and
// shown by the error box; the message is UTF-8 and quotes the field's text
// whole, NUL characters included.
#include "ui/TextError.h"

namespace quelmar {

class ConvertError : public TextError {
 public:
  using TextError::TextError;
};

}  // namespace quelmar
