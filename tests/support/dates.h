#pragma once

#include "values/date.h"

namespace testing_support {

// A date a test names by its year, month and day, known to be a real one.
inline values::Date ymd(int y, unsigned m, unsigned d) {
    return *values::Date::from_ymd(y, m, d);
}

}  // namespace testing_support
