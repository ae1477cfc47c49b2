// tools/palconv/convert.h — `palconv IN OUT`: a palette converted, placed, read from a bank or
// written into one.
#pragma once

#include "palette/placement.h"
#include "palette/registry.h"

#include <optional>
#include <string>

namespace palconv_cli {

struct ConvertRequest {
    std::string in, out;
    const palconv::Format *from = nullptr; // nullptr: from IN's extension or content
    const palconv::Format *to = nullptr;   // nullptr: from OUT's extension (a .pal by content)
    palconv::Placement placement;
    bool fill_given = false;      // --fill was on the command line
    int from_bank = 0;            // --from-bank
    std::optional<int> into_bank; // --into-bank
};

// The exit status: 0 done, 1 a file could not be read or written, 2 a request that cannot be
// met (a placement that does not fit, a bank the file does not have).
int convert(const ConvertRequest &request);

} // namespace palconv_cli
