/*
 * Builds French refusal messages by setting the caller's words into fixed sentences, with ListText
 * joining the accepted names.
 */
#include "atmosphere/session/options.h"

namespace atmosphere::session {

std::string ListText(std::span<const std::string_view> names)
{
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Of three names, k = 1 adds a comma and k = 2, the last, " ou "; an empty list gives an
        // empty text.
        if (k > 0)
            text += k + 1 == names.size() ? " ou " : ", ";
        text += names[k];
    }
    return text;
}

std::string UnknownOptionMessage(std::string_view given, std::span<const std::string_view> accepted)
{
    return "option inconnue « " + std::string(given) + " » : " + ListText(accepted) + " attendue";
}

std::string WrongKindMessage(std::string_view what, std::string_view expected, std::string_view kind)
{
    return std::string(what) + " : " + std::string(expected) + " attendu, pas « " + std::string(kind) + " »";
}

}  // namespace atmosphere::session
