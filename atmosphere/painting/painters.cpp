/*
 * Turns an estimate chosen at run time into the matching painter, so callers need not name the
 * four factories.
 */
#include "atmosphere/painting/painters.h"

#include <utility>

namespace atmosphere {

std::unique_ptr<FigureSink> MakePainter(Estimate estimate, drawing::Canvas& canvas, char decimalSeparator,
                                        Places places)
{
    switch (estimate) {
    case Estimate::View: return MakeViewPainter(canvas, decimalSeparator, std::move(places));
    case Estimate::Light: return MakeLightPainter(canvas, decimalSeparator, std::move(places));
    case Estimate::Radio: return MakeRadioPainter(canvas, decimalSeparator, std::move(places));
    case Estimate::Sound: return MakeSoundPainter(canvas, decimalSeparator, std::move(places));
    }
    // Reached only with a value outside the four cases; the caller then gets a null pointer.
    return nullptr;
}

}  // namespace atmosphere
