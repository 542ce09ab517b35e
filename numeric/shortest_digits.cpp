#include "numeric/shortest_digits.h"

#include "numeric/bit_cast.h"

#include <array>
#include <cstddef>

namespace numeric {
namespace {

using u128 = unsigned __int128;

// The powers of five as 125-bit multipliers: 5^i by its top 125 bits (exact
// for 5^i < 2^125), and 2^(125 + bits(5^q) - 1) / 5^q rounded up.
constexpr int kMultiplierBits = 125;
// A double's binary exponents need 5^0 to 5^325 for the values below one,
// and 5^-0 to 5^-290 for those from there on.
constexpr std::size_t kPowers = 326;
constexpr std::size_t kInversePowers = 291;

// The bits of 5^e: ceil(e log2 5) for e >= 1, 1 for e = 0 (0 <= e <= 3528).
constexpr int Pow5Bits(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359u) >> 19) + 1; }
// floor(e log10 2), 0 <= e <= 1650, and floor(e log10 5), 0 <= e <= 2620.
constexpr int Log10Pow2(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 78913u) >> 18); }
constexpr int Log10Pow5(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 732923u) >> 20); }

// A nonnegative integer of `Words` 64-bit words, the lowest first: just what
// the tables are computed with.
template <std::size_t Words>
struct Big {
    std::array<std::uint64_t, Words> word{};

    constexpr int Bits() const
    {
        for (std::size_t k = Words; k-- > 0;) {
            if (word[k] != 0) {
                int bits = 64;
                while ((word[k] >> (bits - 1)) == 0)
                    --bits;
                return static_cast<int>(k) * 64 + bits;
            }
        }
        return 0;
    }
    constexpr void MultiplyBy(std::uint64_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint64_t& w : word) {
            const u128 product = u128{w} * factor + carry;
            w = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
    }
    constexpr void DivideBy(std::uint64_t divisor)  // rounding down
    {
        u128 rest = 0;
        for (std::size_t k = Words; k-- > 0;) {
            const u128 current = (rest << 64) | word[k];
            word[k] = static_cast<std::uint64_t>(current / divisor);
            rest = current % divisor;
        }
    }
    constexpr std::uint64_t Word(int k) const
    {
        return k >= 0 && k < static_cast<int>(Words) ? word[static_cast<std::size_t>(k)] : 0;
    }
    // The 128 bits from bit `from` up; a negative `from` for a value below
    // 2^125 shifts it up.
    constexpr u128 BitsFrom(int from) const
    {
        if (from < 0)
            return ((u128{Word(1)} << 64) | Word(0)) << -from;
        const int k = from / 64;
        const int shift = from % 64;
        u128 result = ((u128{Word(k + 1)} << 64) | Word(k)) >> shift;
        if (shift != 0)
            result |= u128{Word(k + 2)} << (128 - shift);
        return result;
    }
};

constexpr auto kPow5 = [] {
    std::array<u128, kPowers> table{};
    Big<12> power;
    power.word[0] = 1;
    for (std::size_t i = 0; i < kPowers; ++i) {
        table[i] = power.BitsFrom(power.Bits() - kMultiplierBits);
        power.MultiplyBy(5);
    }
    return table;
}();

constexpr auto kInversePow5 = [] {
    // floor(2^J / 5^q), one division by five after another: floor(floor(x /
    // a) / b) is floor(x / (a b)).
    constexpr int J = 832;
    std::array<u128, kInversePowers> table{};
    Big<J / 64 + 1> quotient;
    quotient.word[J / 64] = 1;
    for (std::size_t q = 0; q < kInversePowers; ++q) {
        const int bits = Pow5Bits(static_cast<int>(q)) - 1 + kMultiplierBits;
        table[q] = quotient.BitsFrom(J - bits) + 1;
        quotient.DivideBy(5);
    }
    return table;
}();

// floor(m multiplier / 2^shift), 64 <= shift < 128, m below 2^55: exact.
std::uint64_t MultiplyShift(std::uint64_t m, u128 multiplier, int shift)
{
    const u128 low = u128{m} * static_cast<std::uint64_t>(multiplier);
    const u128 high = u128{m} * static_cast<std::uint64_t>(multiplier >> 64);
    return static_cast<std::uint64_t>(((low >> 64) + high) >> (shift - 64));
}

int FactorsOfFive(std::uint64_t value)
{
    int count = 0;
    while (value % 5 == 0) {
        value /= 5;
        ++count;
    }
    return count;
}
bool MultipleOfPowerOf5(std::uint64_t value, int e) { return FactorsOfFive(value) >= e; }
bool MultipleOfPowerOf2(std::uint64_t value, int e) { return (value & ((std::uint64_t{1} << e) - 1)) == 0; }

}  // namespace

ShortestDecimal64 ShortestDecimalOf(double magnitude)
{
    const auto bits = BitCast<std::uint64_t>(magnitude);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const auto biased = static_cast<int>(bits >> 52);
    // The value is m2 2^e2; two more bits of exponent make the interval's
    // ends integers: mv = 4 m2 is the value, mp = mv + 2 the upper end and mm
    // = mv - 2 the lower (mv - 1 above a power of two, where the doubles
    // below lie twice as close).
    const int e2 = (biased == 0 ? 1 : biased) - 1023 - 52 - 2;
    const std::uint64_t m2 = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    // Halves to even: the ends read back as the value when m2 is even.
    const bool endsIncluded = (m2 & 1) == 0;
    const std::uint64_t mv = 4 * m2;
    const std::uint64_t lowerGap = fraction != 0 || biased <= 1 ? 2 : 1;

    // vr, vp and vm: mv, mp and mm times 2^e2 / 10^e10, rounded down, and
    // whether the digits below vm and vr were all zeros.
    std::uint64_t vr = 0, vp = 0, vm = 0;
    int e10 = 0;
    bool vmTrailingZeros = false;
    bool vrTrailingZeros = false;
    if (e2 >= 0) {
        // 10^q <= 2^e2, one power of ten lower from 2^4 on: times 2^e2 /
        // 10^q = 2^(e2 - q) / 5^q, by the inverse of 5^q.
        const int q = Log10Pow2(e2) - (e2 > 3 ? 1 : 0);
        e10 = q;
        const int shift = -e2 + q + kMultiplierBits + Pow5Bits(q) - 1;
        const u128 inverse = kInversePow5[static_cast<std::size_t>(q)];
        vr = MultiplyShift(mv, inverse, shift);
        vp = MultiplyShift(mv + 2, inverse, shift);
        vm = MultiplyShift(mv - lowerGap, inverse, shift);
        if (q <= 21) {
            // Exact quotients only where 5^q divides the integer (2^e2 / 2^q
            // being one); of mv, mp and mm at most one is a multiple of five.
            if (mv % 5 == 0)
                vrTrailingZeros = MultipleOfPowerOf5(mv, q);
            else if (endsIncluded)
                vmTrailingZeros = MultipleOfPowerOf5(mv - lowerGap, q);
            else if (MultipleOfPowerOf5(mv + 2, q))
                --vp;  // the upper end itself, excluded
        }
    } else {
        // 10^q <= 5^-e2, one power of ten lower from 2^-2 down: times 2^e2 /
        // 10^(q + e2) = 5^i / 2^q with i = -e2 - q, by 5^i.
        const int q = Log10Pow5(-e2) - (-e2 > 1 ? 1 : 0);
        e10 = q + e2;
        const int i = -e2 - q;
        const int shift = q - (Pow5Bits(i) - kMultiplierBits);
        const u128 power = kPow5[static_cast<std::size_t>(i)];
        vr = MultiplyShift(mv, power, shift);
        vp = MultiplyShift(mv + 2, power, shift);
        vm = MultiplyShift(mv - lowerGap, power, shift);
        if (q <= 1) {
            // Exact: mv has two trailing zero bits, mp one, mm one when the
            // gap below is 2.
            vrTrailingZeros = true;
            if (endsIncluded)
                vmTrailingZeros = lowerGap == 2;
            else
                --vp;  // the upper end itself, excluded
        } else if (q < 63) {
            // The product is an integer when 2^q divides mv (5^i does not
            // matter: -e2 >= q).
            vrTrailingZeros = MultipleOfPowerOf2(mv, q);
        }
    }

    // Drops digits while the interval holds two numbers of one digit fewer;
    // `last` is the value's last digit dropped, and vrTrailingZeros says
    // whether those before it were zeros.
    int removed = 0;
    std::uint64_t last = 0;
    const auto dropDigit = [&] {
        vrTrailingZeros = vrTrailingZeros && last == 0;
        last = vr % 10;
        vr /= 10;
        vp /= 10;
        vm /= 10;
        ++removed;
    };
    while (vp / 10 > vm / 10) {
        vmTrailingZeros = vmTrailingZeros && vm % 10 == 0;
        dropDigit();
    }
    if (vmTrailingZeros) {
        // The lower end is included and is itself a shorter number: the
        // interval's digits can go on dropping while vm's are zeros.
        while (vm % 10 == 0)
            dropDigit();
    }
    if (vrTrailingZeros && last == 5 && vr % 2 == 0)
        last = 4;  // exactly half: to even
    // Up when the value's dropped digits were above half, or when vr is the
    // lower end and that end does not read back.
    std::uint64_t digits = vr + (((vr == vm && (!endsIncluded || !vmTrailingZeros)) || last >= 5) ? 1 : 0);
    int exponent = e10 + removed;
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    return {digits, exponent};
}

}  // namespace numeric
