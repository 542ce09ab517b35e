#include "python/catalogue.h"

#include "atmosphere/catalogue/catalogue.h"
#include "numeric/trimmed.h"

#include <string>

#ifndef SKYCALC_VERSION
#error "SKYCALC_VERSION is set by the build"
#endif

namespace py = pybind11;

namespace skycalc_python {
namespace {

// One field as the package reads it: its key, its unit and long name, and
// for an estimate's figure with a total the unit painted after the total.
py::dict Descriptor(const atmosphere::Field& field)
{
    py::dict descriptor;
    descriptor["key"] = std::string(field.key);
    descriptor["unit"] = std::string(numeric::Trimmed(field.unit));
    descriptor["long_name"] = atmosphere::LongName(field);
    descriptor["layers"] = atmosphere::HasLayers(field);
    descriptor["total"] = field.hasTotal;
    descriptor["total_unit"] = std::string(numeric::Trimmed(field.totalText));
    return descriptor;
}

py::dict Catalogue()
{
    py::dict catalogue;
    for (const atmosphere::Section section : atmosphere::kSections) {
        if (section == atmosphere::Section::Profile)
            continue;
        py::list fields;
        for (const atmosphere::Field& field : atmosphere::FieldsOf(section))
            fields.append(Descriptor(field));
        catalogue[py::str(std::string(atmosphere::NameOf(section)))] = py::tuple(fields);
    }
    // The fields that lead a report's rows: the size, the diameter, the layer.
    catalogue["leading"] = py::make_tuple(Descriptor(atmosphere::kSizeField), Descriptor(atmosphere::kDropletField),
                                          Descriptor(atmosphere::kLayerField));
    return catalogue;
}

}  // namespace

void BindCatalogue(py::module_& module)
{
    module.attr("__version__") = SKYCALC_VERSION;
    module.def("_catalogue", &Catalogue,
               "_catalogue()\n--\n\n"
               "The catalogue's fields by section name (column, view, light, radio, sound)\n"
               "and the leading fields of a report's rows (leading: taille, tgoutte,\n"
               "couche), in the order reports write them: dicts of key, unit, long_name\n"
               "(the window's caption, or a description where there is none), layers and\n"
               "total (whether the figure has them) and total_unit.");
}

}  // namespace skycalc_python
