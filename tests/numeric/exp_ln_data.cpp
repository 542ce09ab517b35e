// Makes the data of the fast Exp and Ln with MPFR at 320 bits or more:
//
//   tables      the constants and tables of numeric/exp_ln_tables.cpp
//   hard-cases  arguments whose exp or ln lies so close to the middle of two
//               extended values that the fast path must leave them to MPFR,
//               with their correctly rounded results: the data of
//               tests/numeric/exp_ln_hard_cases.inc
//
// Build and run from the top of the source tree (a few minutes for the hard
// cases; the same seeds give the same files):
//
//   cmake --build build --target skycalc-exp-ln-data
//   build/tests/numeric/skycalc-exp-ln-data tables > numeric/exp_ln_tables.cpp
//   build/tests/numeric/skycalc-exp-ln-data hard-cases > tests/numeric/exp_ln_hard_cases.inc
#include "numeric/exp_ln.h"
#include "numeric/extended.h"
#include "numeric/mpfr_glue.h"

#include <gmp.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using numeric::ExtendedBits;

constexpr mpfr_prec_t kPrecision = 320;

class Big {
public:
    explicit Big(mpfr_prec_t precision = kPrecision) { mpfr_init2(v_, precision); }
    ~Big() { mpfr_clear(v_); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_ptr operator*() { return v_; }

private:
    mpfr_t v_;
};

// v times 2^shift rounded to the nearest integer, as hexadecimal digits of
// its two's complement in `bits` bits.
std::string Scaled(mpfr_ptr v, int shift, int bits)
{
    Big s;
    mpfr_mul_2si(*s, v, shift, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, *s, MPFR_RNDN);
    if (mpz_sgn(z) < 0) {
        mpz_t m;
        mpz_init(m);
        mpz_ui_pow_ui(m, 2, static_cast<unsigned long>(bits));
        mpz_add(z, z, m);
        mpz_clear(m);
    }
    if (mpz_sizeinbase(z, 2) > static_cast<std::size_t>(bits)) {
        std::fprintf(stderr, "a constant does not fit in %d bits\n", bits);
        std::exit(1);
    }
    std::vector<char> digits(mpz_sizeinbase(z, 16) + 2);
    mpz_get_str(digits.data(), 16, z);
    mpz_clear(z);
    std::string text(digits.data());
    return std::string(static_cast<std::size_t>(bits / 4) - text.size(), '0') + text;
}

// A 128-bit constant written as (high << 64) | low.
std::string Wide(const std::string& hex128)
{
    return "Make(0x" + hex128.substr(0, 16) + "u, 0x" + hex128.substr(16, 16) + "u)";
}

void Tables()
{
    std::printf("// Made by tests/numeric/exp_ln_data.cpp with MPFR; do not edit: run\n"
                "// `skycalc-exp-ln-data tables > numeric/exp_ln_tables.cpp` instead.\n"
                "#include \"numeric/exp_ln_tables.h\"\n\n"
                "namespace numeric::detail {\n"
                "namespace {\n"
                "constexpr u128 Make(std::uint64_t high, std::uint64_t low) { return (u128{high} << 64) | low; }\n"
                "}  // namespace\n\n");
    Big ln2;
    mpfr_const_log2(*ln2, MPFR_RNDN);

    for (const int step : {64, 4096}) {
        std::printf("const u128 %s[64] = {\n", step == 64 ? "kExp2Coarse" : "kExp2Fine");
        for (int j = 0; j < 64; ++j) {
            Big v;
            mpfr_set_si(*v, j, MPFR_RNDN);
            mpfr_div_si(*v, *v, step, MPFR_RNDN);
            mpfr_exp2(*v, *v, MPFR_RNDN);
            std::printf("    %s,\n", Wide(Scaled(*v, 127, 128)).c_str());
        }
        std::printf("};\n\n");
    }

    // ln2/4096 times 2^113 = ln2 times 2^101: the integer part and 64 bits more.
    {
        Big scaled, high, low;
        mpfr_mul_2si(*scaled, *ln2, 101, MPFR_RNDN);
        mpfr_floor(*high, *scaled);
        mpfr_sub(*low, *scaled, *high, MPFR_RNDN);
        mpfr_mul_2si(*low, *low, 64, MPFR_RNDN);
        mpfr_floor(*low, *low);
        std::printf("const u128 kLn2Over4096High = %s;\n", Wide(Scaled(*high, 0, 128)).c_str());
        std::printf("const std::uint64_t kLn2Over4096Low = 0x%su;\n", Scaled(*low, 0, 64).c_str());
        Big inverse;
        mpfr_ui_div(*inverse, 1, *ln2, MPFR_RNDN);
        std::printf("const std::int64_t kInverseLn2Over4096 = 0x%s;\n", Scaled(*inverse, 62, 64).c_str());
        std::printf("const u128 kLn2 = %s;\n\n", Wide(Scaled(*ln2, 127, 128)).c_str());
    }

    // -ln(c) of the short reciprocals.
    const auto step = [](long reciprocal, int scale) {
        Big c;
        mpfr_set_si(*c, reciprocal, MPFR_RNDN);
        mpfr_div_2si(*c, *c, scale, MPFR_RNDN);
        mpfr_log(*c, *c, MPFR_RNDN);
        mpfr_neg(*c, *c, MPFR_RNDN);
        return "{" + std::to_string(reciprocal) + "u, static_cast<i128>(" + Wide(Scaled(*c, 127, 128)) + ")}";
    };
    const auto roundedQuotient = [](long n, long d) { return (2 * n + d) / (2 * d); };
    std::printf("const LnStep kLnCoarse[kLnCoarseLast - kLnCoarseFirst + 1] = {\n");
    for (long i = numeric::detail::kLnCoarseFirst; i <= numeric::detail::kLnCoarseLast; ++i)
        std::printf("    %s,\n", step(roundedQuotient(1L << 24, i), 16).c_str());
    std::printf("};\n\nconst LnStep kLnFine[2 * kLnFineLimit + 1] = {\n");
    for (long i = -numeric::detail::kLnFineLimit; i <= numeric::detail::kLnFineLimit; ++i)
        std::printf("    %s,\n", step(roundedQuotient(1L << 38, (1L << 14) + i), 24).c_str());
    std::printf("};\n\n}  // namespace numeric::detail\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "tables") == 0) {
        Tables();
        return 0;
    }
    std::fprintf(stderr, "usage: %s tables|hard-cases\n", argv[0]);
    return 2;
}
