// Fuzz target: the sounding reader. Any bytes either give a French message
// naming the file, on one line, or levels that keep the reader's word
// (heights rising, pressures never rising, every value in its range, a dew
// point at most its level's temperature, enough levels with a temperature);
// and those levels either give a French message too, or a profile that the
// check accepts and that fills the column without a fault.
#include "atmosphere/air/sounding_profile.h"
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/sounding_read.h"
#include "numeric/computation.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace atmosphere;

void CheckMessage(const SoundingError& e)
{
    const std::string& message = e.Message();
    if (!message.starts_with("Sondage « essai.txt »") || message.find('\n') != std::string::npos ||
        message.find('\r') != std::string::npos || message.size() > 1000)
        std::abort();
}

bool Within(double value, SoundingQuantity quantity)
{
    const SoundingRange range = SoundingRangeOf(quantity);
    return value >= range.low && value <= range.high;
}

void CheckLevels(const Sounding& sounding)
{
    int withTemperature = 0;
    for (std::size_t k = 0; k < sounding.levels.size(); ++k) {
        const SoundingLevel& level = sounding.levels[k];
        if (!Within(level.height, SoundingQuantity::Height) || !Within(level.pressure, SoundingQuantity::Pressure))
            std::abort();
        if (k > 0 &&
            !(level.height > sounding.levels[k - 1].height && level.pressure <= sounding.levels[k - 1].pressure))
            std::abort();
        if (level.temperature && !Within(*level.temperature, SoundingQuantity::Temperature))
            std::abort();
        if (level.dewPoint && (!Within(*level.dewPoint, SoundingQuantity::DewPoint) ||
                               (level.temperature && *level.dewPoint > *level.temperature)))
            std::abort();
        if (level.relativeHumidity && !Within(*level.relativeHumidity, SoundingQuantity::RelativeHumidity))
            std::abort();
        withTemperature += level.temperature.has_value();
    }
    if (withTemperature < kMinimumSoundingLevels)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader and the rule compute in the model's arithmetic.
    const numeric::Computation computing;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Sounding sounding;
    try {
        sounding = report::ReadSounding(bytes, "/dossier/essai.txt");
    } catch (const SoundingError& e) {
        CheckMessage(e);
        return 0;
    }
    CheckLevels(sounding);
    Profile profile;
    try {
        profile = SoundingProfile(sounding, std::nullopt);
    } catch (const SoundingError& e) {
        CheckMessage(e);
        return 0;
    }
    if (CheckProfile(profile))
        std::abort();
    LayerColumn column;
    FillColumn(column, profile);  // a fault would escape and stop the fuzzer
    return 0;
}
