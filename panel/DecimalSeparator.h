#pragma once
// The user's decimal separator: the second character of the locale's text for
// one tenth ("0,1" or "0.1"). The voltage fields' key filter and the start
// button's parser both use it.
#include <QChar>

namespace quelmar {

QChar DecimalSeparator();

}  // namespace quelmar
