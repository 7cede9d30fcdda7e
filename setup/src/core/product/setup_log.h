// The setup log: "gloamrift-setup.log" in the user's temporary folder, UTF-8, one line per
// message, only ever appended to. Each run makes one and hands it to whatever writes to it, as
// it hands over the progress sink; any thread may append.
#pragma once

#include <string_view>

namespace gloamrift {

class SetupLog {
public:
    virtual ~SetupLog() = default;

    // Appends `message` and a line feed. A log that cannot be opened or written loses the line
    // without notice; the run is never affected.
    virtual void append(std::string_view message) = 0;
};

// The log file in the temporary folder. Each line opens the file afresh and is appended in one
// write, so lines from several threads never interleave.
class TempFolderLog final : public SetupLog {
public:
    void append(std::string_view message) override;
};

}  // namespace gloamrift
