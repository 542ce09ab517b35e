/*
 * Hands the collected text to the sink; an empty buffer makes no call to it.
 */
#include "atmosphere/report/output.h"

namespace atmosphere::report {

Output::Output(OutputSink sink) : sink_(std::move(sink)) { buffer_.reserve(kFlushSize + 4096); }

void Output::Flush()
{
    if (!buffer_.empty())
        sink_(buffer_);
    buffer_.clear();
}

}  // namespace atmosphere::report
