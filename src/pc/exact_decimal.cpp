// A double is m x 2^e exactly (m below 2^53), so its decimal digits are those
// of the whole number m x 2^e, or of m x 5^-e shifted by -e places; and the
// double nearest to a decimal number is found by dividing whole numbers. The
// numbers here have at most a few thousand bits, and speed hardly matters:
// the game reads and writes a few numbers at a time.
#include "pc/exact_decimal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vt3 {

namespace {

// The most bits a number here needs, about 3800: 10^1125 (the divisor for
// 801 digits read as a number near 10^-324) shifted 55 bits further.
constexpr int wholeLimbs = 128;

// An unsigned whole number of up to wholeLimbs 32-bit limbs, the lowest
// first, `size_` of them with no zero limb at the top (zero has none).
class Whole {
public:
    explicit Whole(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_[size_++] = static_cast<std::uint32_t>(value);
    }

    bool isZero() const { return size_ == 0; }

    int bitLength() const {
        if (size_ == 0) return 0;
        int length = 32 * (size_ - 1);
        for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1) ++length;
        return length;
    }

    bool bit(int at) const { return at / 32 < size_ && ((limbs_[at / 32] >> (at % 32)) & 1) != 0; }

    void setBit(int at) {
        if (at / 32 >= wholeLimbs) return;
        for (; size_ <= at / 32; ++size_) limbs_[size_] = 0;
        limbs_[at / 32] |= std::uint32_t{1} << (at % 32);
    }

    // Whether any bit below bit `at` is set.
    bool anyBitBelow(int at) const {
        for (int i = 0; i < at; ++i) {
            if (bit(i)) return true;
        }
        return false;
    }

    // The `count` (at most 64) bits from bit `low` up.
    std::uint64_t bitsFrom(int low, int count) const {
        std::uint64_t bits = 0;
        for (int i = count - 1; i >= 0; --i) bits = (bits << 1) | (bit(low + i) ? 1 : 0);
        return bits;
    }

    // *this = *this x factor + add.
    void multiplyAdd(std::uint32_t factor, std::uint32_t add = 0) {
        std::uint64_t carry = add;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0 && size_ < wholeLimbs) limbs_[size_++] = static_cast<std::uint32_t>(carry);
        trim();
    }

    // *this = *this / divisor; gives the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    void shiftLeft(int bits) {
        if (size_ == 0 || bits <= 0) return;
        const int words = std::min(bits / 32, wholeLimbs - size_);
        for (int i = size_ - 1; i >= 0; --i) limbs_[i + words] = limbs_[i];
        for (int i = 0; i < words; ++i) limbs_[i] = 0;
        size_ += words;
        for (bits %= 32; bits > 0; --bits) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t next = limbs_[i] >> 31;
                limbs_[i] = (limbs_[i] << 1) | carry;
                carry = next;
            }
            if (carry != 0 && size_ < wholeLimbs) limbs_[size_++] = carry;
        }
    }

    void shiftRightOne() {
        for (int i = 0; i < size_; ++i)
            limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
        trim();
    }

    // *this -= smaller, which is at most *this.
    void subtract(const Whole& smaller) {
        std::uint32_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t take =
                std::uint64_t{i < smaller.size_ ? smaller.limbs_[i] : 0} + borrow;
            borrow = limbs_[i] < take ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - take);
        }
        trim();
    }

    friend int compare(const Whole& a, const Whole& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    std::string decimalText() const {
        Whole rest = *this;
        std::string text;  // the lowest digit first
        while (!rest.isZero()) {
            std::uint32_t group = rest.divide(1000000000);
            for (int i = 0; i < 9; ++i, group /= 10) text += static_cast<char>('0' + group % 10);
        }
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        std::reverse(text.begin(), text.end());
        return text.empty() ? "0" : text;
    }

private:
    void trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[wholeLimbs];
    int size_ = 0;
};

void multiplyByPower(Whole& n, std::uint32_t base, std::uint32_t bigPower, int bigStep,
                     long long times) {
    for (; times >= bigStep; times -= bigStep) n.multiplyAdd(bigPower);
    for (; times > 0; --times) n.multiplyAdd(base);
}

void multiplyByPowerOfTen(Whole& n, long long times) {
    multiplyByPower(n, 10, 1000000000, 9, times);
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void dropZerosAtTheEnd(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Every digit of a positive, finite double.
DecimalDigits exactDigits(double magnitude) {
    const std::uint64_t bits = bitsOf(magnitude);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (field != 0) {
        m |= std::uint64_t{1} << 52;
        e = field - 1075;
    }
    for (; (m & 1) == 0; m >>= 1) ++e;
    Whole n(m);
    DecimalDigits d;
    if (e >= 0) {
        n.shiftLeft(e);
        d.digits = n.decimalText();
        d.exponent = static_cast<int>(d.digits.size()) - 1;
    } else {
        // m x 2^e = m x 5^-e / 10^-e.
        multiplyByPower(n, 5, 1220703125, 13, -e);
        d.digits = n.decimalText();
        d.exponent = static_cast<int>(d.digits.size()) - 1 + e;
    }
    dropZerosAtTheEnd(d.digits);
    return d;
}

// `d` with its first `keep` digits, rounded on the rest, a half to even. No
// digits left means 0.
DecimalDigits roundTo(DecimalDigits d, long long keep) {
    if (keep >= static_cast<long long>(d.digits.size())) return d;
    if (keep < 0) return {};
    const std::size_t kept = static_cast<std::size_t>(keep);
    const char next = d.digits[kept];
    const bool moreAfter = kept + 1 < d.digits.size();  // no zeros at the end
    const bool odd = kept > 0 && (d.digits[kept - 1] - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (moreAfter || odd));
    d.digits.resize(kept);
    if (up) {
        std::size_t i = kept;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    dropZerosAtTheEnd(d.digits);
    return d;
}

// The digit of `d` for the power of ten `power`; 0 past its digits.
char digitFor(const DecimalDigits& d, long long power) {
    const long long at = d.exponent - power;
    return at >= 0 && at < static_cast<long long>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(at)]
               : '0';
}

bool negative(double value) { return (bitsOf(value) >> 63) != 0; }

// The words printf writes for infinities and not-a-number, with their sign;
// nothing for other numbers.
std::string specialText(double value) {
    if (value != value) return negative(value) ? "-nan" : "nan";
    if (value - value != 0) return negative(value) ? "-inf" : "inf";
    return {};
}

std::string exponentText(int exponent) {
    std::string text(1, exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text += '0';
    std::string digits;
    for (int rest = magnitude; rest > 0 || digits.empty(); rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    return text + digits;
}

// The double (q + f) x 2^scale where 0 <= f < 1 and f > 0 exactly when
// `inexact`; q has at least 55 bits when inexact.
double roundedDouble(const Whole& q, bool inexact, long long scale) {
    const int length = q.bitLength();
    if (length == 0) return 0;
    // The bits below the double's last one: those past 53, or past 2^-1074.
    const long long drop = std::max<long long>(length - 53, -1074 - scale);
    std::uint64_t m;
    if (drop <= 0) {
        m = q.bitsFrom(0, length) << -drop;
    } else {
        m = drop < length ? q.bitsFrom(static_cast<int>(drop),
                                       static_cast<int>(std::min<long long>(length - drop, 64)))
                          : 0;
        const bool half = drop <= length && q.bit(static_cast<int>(drop - 1));
        const bool below =
            inexact || q.anyBitBelow(static_cast<int>(std::min<long long>(drop - 1, length)));
        if (half && (below || (m & 1) != 0)) ++m;
    }
    long long power = scale + drop;  // of m's last bit
    if (m == std::uint64_t{1} << 53) {
        m >>= 1;
        ++power;
    }
    if (m == 0) return 0;
    if (m < std::uint64_t{1} << 52) return doubleOf(m);  // a denormal: power is -1074
    const long long field = power + 52 + 1023;
    if (field >= 0x7FF) return doubleOf(std::uint64_t{0x7FF} << 52);
    return doubleOf((static_cast<std::uint64_t>(field) << 52) | (m - (std::uint64_t{1} << 52)));
}

}  // namespace

DecimalDigits roundedDigits(double magnitude, int significant) {
    return roundTo(exactDigits(magnitude), std::max(significant, 1));
}

std::string fixedText(double value, int decimals) {
    if (std::string special = specialText(value); !special.empty()) return special;
    std::string text(negative(value) ? 1 : 0, '-');
    DecimalDigits d;
    if (value != 0) {
        d = exactDigits(value < 0 ? -value : value);
        d = roundTo(d, static_cast<long long>(d.exponent) + 1 + decimals);
    }
    if (d.digits.empty() || d.exponent < 0) {
        text += '0';
    } else {
        for (long long power = d.exponent; power >= 0; --power) text += digitFor(d, power);
    }
    if (decimals > 0) text += '.';
    for (int i = 1; i <= decimals; ++i) text += d.digits.empty() ? '0' : digitFor(d, -i);
    return text;
}

std::string generalText(double value) {
    constexpr int precision = 6;
    if (std::string special = specialText(value); !special.empty()) return special;
    std::string text(negative(value) ? 1 : 0, '-');
    if (value == 0) return text + "0";
    const DecimalDigits d = roundedDigits(value < 0 ? -value : value, precision);
    const std::string& digits = d.digits;
    if (d.exponent < -4 || d.exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1) text.append(".").append(digits, 1, std::string::npos);
        return text + "e" + exponentText(d.exponent);
    }
    if (d.exponent < 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
    if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

double nearestDouble(std::string_view digits, long long exponent) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty()) return 0;
    // Far past anything a double holds, so that nothing below overflows.
    constexpr long long far = 1LL << 40;
    exponent = std::clamp(exponent, -far, far);
    while (digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    // No double, and no point halfway between two, has more than 767
    // significant digits; past 800 it is enough to know that there are more
    // (a last 1 standing for them), and the numbers stay within a Whole.
    std::string kept;
    if (digits.size() > 800) {
        exponent += static_cast<long long>(std::min<std::size_t>(digits.size() - 801, far));
        kept.assign(digits.substr(0, 800)).push_back('1');
        digits = kept;
    }
    // digits x 10^exponent lies in [10^(count - 1 + exponent), 10^(count + exponent)).
    const long long count = static_cast<long long>(digits.size());
    if (count + exponent <= -324) return 0;  // below half of 2^-1074
    if (count - 1 + exponent >= 309) return doubleOf(std::uint64_t{0x7FF} << 52);

    Whole n;
    for (std::size_t at = 0; at < digits.size();) {
        std::uint32_t factor = 1, group = 0;
        for (int i = 0; i < 9 && at < digits.size(); ++i, ++at) {
            factor *= 10;
            group = group * 10 + static_cast<std::uint32_t>(digits[at] - '0');
        }
        n.multiplyAdd(factor, group);
    }
    if (exponent >= 0) {
        multiplyByPowerOfTen(n, exponent);
        return roundedDouble(n, false, 0);
    }
    // n / 10^-exponent, as a quotient of at least 55 bits and whether a
    // remainder is left.
    Whole divisor(1);
    multiplyByPowerOfTen(divisor, -exponent);
    const int scale = std::max(0, 55 + divisor.bitLength() - n.bitLength());
    n.shiftLeft(scale);
    const int top = n.bitLength() - divisor.bitLength();
    Whole quotient;
    Whole step = divisor;
    step.shiftLeft(top);
    for (int at = top; at >= 0; --at) {
        if (compare(n, step) >= 0) {
            n.subtract(step);
            quotient.setBit(at);
        }
        step.shiftRightOne();
    }
    return roundedDouble(quotient, !n.isZero(), -scale);
}

}  // namespace vt3
