// The standard atmospheres as the page's column list offers them: the
// compiled side of skycalc.mjs's atmospheres(), [{key, name}] in the order of
// their table (atmosphere/air/standard_atmospheres.h), each key one the
// module's `atmosphere` option takes.
#include "atmosphere/air/standard_atmospheres.h"
#include "web/answers.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

using emscripten::val;

namespace skycalc_web {
namespace {

val Atmospheres()
{
    return ValueAnswer([] {
        val atmospheres = val::array();
        for (const atmosphere::StandardAtmosphere& standard : atmosphere::StandardAtmospheres()) {
            val item = val::object();
            item.set("key", std::string(standard.key));
            item.set("name", std::string(standard.name));
            atmospheres.call<void>("push", item);
        }
        val value = val::object();
        value.set("atmospheres", atmospheres);
        value.set("warnings", val::array());
        return value;
    });
}

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_air) { emscripten::function("atmospheres", &skycalc_web::Atmospheres); }
