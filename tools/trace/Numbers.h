#pragma once
// The number forms of the trace tool's tables: the exact bit pattern in hex,
// and the shortest decimal that reads back to the same value.
#include <cstdint>
#include <string>

namespace quelmar::trace {

// 16 lower-case hex digits of a double's bits, 8 of a float's.
void AppendHex(std::string& s, double v);
void AppendHex(std::string& s, float v);

// The shortest decimal text that reads back to exactly v ("inf", "-nan" for
// the special values); a float's reads back as a float.
void AppendShortest(std::string& s, double v);
void AppendShortest(std::string& s, float v);

void AppendInt(std::string& s, long long v);
void AppendUnsigned(std::string& s, std::uint64_t v);

}  // namespace quelmar::trace
