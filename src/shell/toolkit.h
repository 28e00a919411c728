#pragma once

#include <string>
#include <string_view>

#include "shell/app.h"

namespace shell {

// The shared look of every screen: header, shadow, centring, message boxes.
// Texts are code-page-437 bytes.

constexpr std::string_view kProductTitle = "Pelverin";
constexpr std::string_view kReleaseLabel = "Rel. 2.1";
constexpr std::uint8_t kShadowAttr = 8;

int CENTER(std::string_view text);
void ANYHEAD(App& app, std::string_view title, std::string_view legend);
void SHADOWBOX(App& app, int top, int left, int bottom, int right, std::string_view unused = "N");
// The error box that waits for a key. A message longer than the box's 70
// columns, or of several lines ("\n"), goes on in the rows below and grows the
// box upwards: nothing of it is cut off.
void ERRMESS(App& app, std::string_view message, int unused_row = 12);
std::string RDY(App& app, std::string_view prompt);
void GIVEBOX(App& app, int top, int left, int bottom, int right, std::string_view colour);
void MESS(App& app, std::string_view message, int row);
void WRTMSG(App& app, std::string_view message);

}  // namespace shell
