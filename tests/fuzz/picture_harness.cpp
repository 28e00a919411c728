#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/harnesses.h"
#include "values/number_format.h"

namespace fuzz {

// The picture formatting on any number (NaN, infinities and denormals
// included) and any picture: a template without functions shows as wide as
// itself, str() as wide as asked, and rounding keeps what is not a number so.
int picture(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const int n = static_cast<signed char>(data[8]);
    const std::string_view rest(reinterpret_cast<const char*>(data + 9), size - 9);
    const std::string_view pic = rest.substr(0, rest.find('\n'));
    const std::string_view text =
        pic.size() < rest.size() ? rest.substr(pic.size() + 1) : std::string_view{};

    const std::string shown = values::transform(value, pic);
    if (!pic.empty() && pic[0] != '@') check(shown.size() == pic.size(), "a template's width");
    const std::string as_text = values::transform(text, pic);
    if (!pic.empty() && pic[0] != '@')
        check(as_text.size() == pic.size(), "a text template's width");
    check(values::str(value, n, n / 8).size() == static_cast<std::size_t>(n > 0 ? n : 0),
          "str() as wide as asked");
    const std::string number = values::display_number(value, n);
    check(number.size() >= 10, "a number without picture fills its columns");
    const double rounded = values::round_shown(value, n);
    check(std::isnan(rounded) == std::isnan(value), "rounding keeps NaN alone");
    if (std::isfinite(value) && std::fabs(value) < 1e300)
        check(std::isfinite(rounded), "rounding a finite number gives a finite number");
    check(values::trim(shown).size() <= shown.size(), "trimming shortens");
    return 0;
}

}  // namespace fuzz
