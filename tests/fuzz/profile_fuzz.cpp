// Fuzz target: the profile reader. Any bytes either give a French message
// naming the file, on one line, or a profile that the check accepts, that
// fills the column without a fault and that, written and read again, is the
// same bit for bit.
#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "numeric/computation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace atmosphere;
    // The reader checks a profile by filling a column: the model computes.
    const numeric::Computation computing;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Profile profile;
    try {
        profile = report::ReadProfile(bytes, "/dossier/essai.csv");
    } catch (const report::ProfileError& e) {
        const std::string& message = e.Message();
        if (!message.starts_with("Profil « essai.csv »") || message.find('\n') != std::string::npos ||
            message.find('\r') != std::string::npos || message.size() > 1000)
            std::abort();
        return 0;
    }
    if (CheckProfile(profile))
        std::abort();
    LayerColumn column;
    FillColumn(column, profile);  // a fault would escape and stop the fuzzer
    const Profile again =
        report::ReadProfile(report::ProfileCsv(profile, ProfileSource::File("essai.csv")), "essai.csv");
    for (const ProfileInput& input : ProfileInputs()) {
        for (int i = 1; i <= kLayers; ++i) {
            const double a = (profile.*input.array)[i];
            const double b = (again.*input.array)[i];
            if (std::memcmp(&a, &b, sizeof a) != 0)
                std::abort();
        }
    }
    if (again.referenceLayer != profile.referenceLayer ||
        std::memcmp(&again.referencePressure, &profile.referencePressure, sizeof(double)) != 0)
        std::abort();
    return 0;
}
