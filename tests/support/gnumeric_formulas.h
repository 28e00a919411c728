#pragma once

// Has Gnumeric work out spreadsheet formulas (RATE, PV, PMT ...), when it is
// installed: a workbook of one column of formulas, recalculated and read back
// as CSV through its converter.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace testing_support {

// The value of each formula ("=RATE(360,-733.76,100000)"), in order; none
// when the converter failed. Gnumeric writes up to 17 significant digits.
inline std::optional<std::vector<double>> gnumeric_values(const std::vector<std::string>& formulas) {
    TempDir dir("pelverin-gnumeric");
    std::string cells;
    for (std::size_t k = 0; k < formulas.size(); ++k)
        cells += "<gnm:Cell Row=\"" + std::to_string(k) + "\" Col=\"0\">" + formulas[k] +
                 "</gnm:Cell>\n";
    write_file(dir / "in.gnumeric",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">\n"
               "<gnm:SheetNameIndex><gnm:SheetName>Sheet1</gnm:SheetName></gnm:SheetNameIndex>\n"
               "<gnm:Sheets><gnm:Sheet><gnm:Name>Sheet1</gnm:Name>\n"
               "<gnm:MaxCol>0</gnm:MaxCol><gnm:MaxRow>" +
                   std::to_string(formulas.size()) + "</gnm:MaxRow>\n<gnm:Cells>\n" + cells +
                   "</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>\n");
    // Cells without a stored value: the converter works them out on loading.
    bool ok = false;
    const Sheet sheet = read_back(dir / "in.gnumeric", dir / "out.csv", ok);
    if (!ok) return std::nullopt;
    std::vector<double> out;
    for (std::size_t k = 0; k < formulas.size(); ++k) {
        const std::string text = cell(sheet, k, 0);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return std::nullopt;
        out.push_back(v);
    }
    return out;
}

}  // namespace testing_support
