#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/plain.h"
#include "cli/result.h"
#include "cli/row_block.h"
#include "values/number_format.h"
#include "values/quick_cents.h"

namespace cli {

// The rate and the extra that end each schedule row in CSV and JSON, in
// plain form, for the rows in order: a rate's text is made once for all the
// rows it stands for, so a row costs a copy of it.
class RowTermsCells {
  public:
    explicit RowTermsCells(const RowTerms& terms) : terms_(terms) { make(terms.rate); }

    // The rate of the row at `index` (from 0; rows are asked in order).
    std::string_view rate(std::size_t index) {
        const auto& changes = terms_.changes;
        if (next_ < changes.size() && changes[next_].at >= 1 &&
            static_cast<std::size_t>(changes[next_].at - 1) <= index) {
            double r = rate_;
            while (next_ < changes.size() && changes[next_].at >= 1 &&
                   static_cast<std::size_t>(changes[next_].at - 1) <= index)
                r = changes[next_++].percent;
            make(r);
        }
        return rate_text_;
    }
    // The rate of the row at `index` put at `p` (room for 48 bytes and 16
    // past them): gives the end, or null when it must be appended the long
    // way (rate()).
    char* put_rate(char* p, std::size_t index) {
        rate(index);
        return quick_rate_.size() == rate_text_.size() ? quick_rate_.put(p) : nullptr;
    }

    // The extra of the row at `index`, put at `p` (room for 16 bytes): gives
    // the end, or null when it must be appended to the output the long way
    // (append_extra).
    char* put_extra(char* p, std::size_t index) const {
        if (index >= terms_.extras.size()) return std::copy_n("0.00", 4, p);
        return values::put_quick_cents(p, terms_.extras[index]);
    }
    void append_extra(std::string& out, std::size_t index) const {
        append_plain(out, terms_.extra_of(index), Kind::money);
    }

    // The rate and the extra of the row at `index` put in `block` at `p`,
    // the quick way where it can, else appended the long way: gives where
    // the row goes on.
    char* rate_cell(RowBlock& block, char* p, std::size_t index) {
        if (char* end = put_rate(p, index)) return end;
        block.out_at(p) += rate(index);
        return block.start();
    }
    char* extra_cell(RowBlock& block, char* p, std::size_t index) const {
        if (char* end = put_extra(p, index)) return end;
        append_extra(block.out_at(p), index);
        return block.start();
    }

  private:
    void make(double r) {
        rate_ = r;
        rate_text_.clear();
        append_plain(rate_text_, r, Kind::percent);
        quick_rate_.set(rate_text_);
    }

    const RowTerms& terms_;
    std::size_t next_ = 0;  // the first change not yet reached
    double rate_ = 0;
    std::string rate_text_;
    ShortText<48> quick_rate_;  // empty when the rate's text is longer
};

}  // namespace cli
