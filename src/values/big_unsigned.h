#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A non-negative integer of any size, with just what deciding a rounding tie
// exactly needs: products with small factors, differences and comparison.
// The limbs are 64-bit, least significant first.
namespace values {

class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t v = 0) {
        if (v != 0) limbs_.push_back(v);
    }

    BigUnsigned& operator*=(std::uint64_t m) {
        __extension__ typedef unsigned __int128 Wide;
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs_) {
            const Wide p = static_cast<Wide>(limb) * m + carry;
            limb = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
        if (carry != 0) limbs_.push_back(carry);
        if (m == 0) limbs_.clear();
        return *this;
    }

    // *this - other; other must not exceed *this.
    BigUnsigned& operator-=(const BigUnsigned& other) {
        std::uint64_t borrow = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            const std::uint64_t o = k < other.limbs_.size() ? other.limbs_[k] : 0;
            const std::uint64_t d = limbs_[k] - o - borrow;
            borrow = (limbs_[k] < o || (limbs_[k] == o && borrow != 0)) ? 1 : 0;
            limbs_[k] = d;
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
        return *this;
    }

    friend int compare(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t k = a.limbs_.size(); k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

    // base^n.
    static BigUnsigned power(std::uint64_t base, long n) {
        BigUnsigned r(1);
        for (long k = 0; k < n; ++k) r *= base;
        return r;
    }

private:
    std::vector<std::uint64_t> limbs_;
};

}  // namespace values
