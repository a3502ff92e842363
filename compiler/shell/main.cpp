// lvx2lvc: compiles an exported level into an LVC level.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/console_log_sink.h"
#include "compiler/core/log.h"
#include "compiler/shell/headless_run.h"

int main(int argc, char** argv) {
    SetLogSink(std::make_shared<ConsoleLogSink>(std::cout, std::cerr));
    int exit_code = RunCompilerWithoutDialog(std::vector<std::string>(argv + 1, argv + argc));
    SetLogSink(nullptr);
    return exit_code;
}
