// tools/palconv/tables.h — `palconv shades|blend|remap|fade`: the lookup tables a mode-13h game
// is built on (palette/tables.h), written as raw bytes or as C, assembler or QBasic source.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>

namespace palconv_cli {

// The four table commands, added to palconv's command line; run() carries out the one parsed.
class TableCommands {
  public:
    explicit TableCommands(CLI::App &app);
    ~TableCommands();

    // Whether one of them was on the command line.
    bool parsed() const;
    // Its exit status: 0 done, 1 a file could not be read or written, 2 a bad value.
    int run();

    struct Options; // the commands and their values

  private:
    std::unique_ptr<Options> options_;
};

} // namespace palconv_cli
