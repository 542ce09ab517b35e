// Where a report's text goes, in pieces of any size.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace atmosphere::report {

using OutputSink = std::function<void(std::string_view)>;

// Collects a report's text and hands it on in large pieces.
class Output {
public:
    explicit Output(OutputSink sink);
    void Append(std::string_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= kFlushSize)
            Flush();
    }
    void Append(char c) { buffer_ += c; }
    // Hands on what was collected.
    void Flush();

private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    OutputSink sink_;
    std::string buffer_;
};

}  // namespace atmosphere::report
