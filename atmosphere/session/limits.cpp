#include "atmosphere/session/limits.h"

#include "os/cpus.h"

#include <algorithm>

namespace atmosphere::session {

unsigned DefaultJobs() { return std::clamp(os::AvailableCpus(), 1u, kMaxJobs); }

std::string JobsRefusal(std::string_view written)
{
    return "nombre de tâches incorrect « " + std::string(written) + " » : un entier de 1 à " +
           std::to_string(kMaxJobs) + " attendu";
}

}  // namespace atmosphere::session
