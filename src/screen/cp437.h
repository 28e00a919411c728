#pragma once

#include <string>
#include <string_view>

namespace screen {

// Code page 437 <-> Unicode. The program keeps every text as code-page-437
// bytes; source code writes the box-drawing texts in UTF-8 and converts them.
char32_t cp437_to_unicode(unsigned char byte);
// UTF-8 text to code-page-437 bytes; characters with no code-page-437 form become '?'.
std::string cp437(std::string_view utf8);
// Code-page-437 bytes to UTF-8.
std::string to_utf8(std::string_view cp437_bytes);

}  // namespace screen
