// Model code with slips the check must find: arithmetic whose operands are
// built-in floating types, not numeric::Extended. Each line that holds one
// ends with a comment starting "slip:"; no other line may be reported. Read
// by the check only, never compiled into a program.
#include "atmosphere/model/column.h"
#include "numeric/extended.h"
#include "numeric/faults.h"

namespace arithmetic_fixture {

using atmosphere::LayerColumn;
using numeric::Extended;

double Slips(const LayerColumn& c, int i, double tgoutte, float f, long double l)
{
    double sum = 0.0;
    Extended right = Extended(c.rhoi[i]) * 1000.0L;                   // an extended product
    right = right / 3.0L + Extended(tgoutte) * tgoutte;               // every operation has an Extended operand
    right += c.li[i];                                                 // extended compound assignment
    const double a = c.rhoi[i] * 1000.0L;                             // slip: a long double product
    const double b = tgoutte * tgoutte;                               // slip: a double product
    const double d = c.li[i] - c.pi[i];                               // slip: a double difference
    const double e = i * 0.5;                                         // slip: an integer made double
    const float g = f / 2.0f;                                         // slip: a float quotient
    const long double h = l + l;                                      // slip: a long double sum
    sum += a;                                                         // slip: a double compound assignment
    sum *= 2;                                                         // slip: a double compound assignment
    const int layers = i * 2 + 1;                                     // integer arithmetic is not the model's
    return numeric::Store(right) + sum + b + d + e + g + h + layers;  // slip: the last operations
}

}  // namespace arithmetic_fixture
