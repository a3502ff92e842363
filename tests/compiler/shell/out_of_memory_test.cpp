// A failed allocation is a critical error that names the size asked for.
#include "compiler/shell/out_of_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "compiler/core/common/critical_error.h"
#include "tests/compiler/shell/shell_test_support.h"

namespace {

// The handler throws a CriticalErrorException whose message names the size and whose exit code is
// 1. The same message goes to the sink's errors after the banner. The state is reset at the end so
// this sink stays out of later tests.
TEST(OutOfMemory, HandlerRaisesTheCriticalError) {
    shell_test::ResetCompilerState();
    auto sink = std::make_shared<shell_test::CaptureSink>();
    SetLogSink(sink);
    std::string message;
    int code = 0;
    try {
        OutOfMemoryHandler(123456);
    } catch (const CriticalErrorException& error) {
        message = error.Message();
        code = error.ExitCode();
    }
    EXPECT_EQ(message, "\nOut of memory while allocating 123456 bytes !\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sink->Errors(), "\n------ CRITICAL ERROR ------\n" + message);
    shell_test::ResetCompilerState();
}

// Only builds without a sanitizer have the program's operator new.
#ifndef LVX_SANITIZER_ALLOCATOR
TEST(OutOfMemory, FailedNewIsACriticalErrorOnceInstalled) {
    shell_test::ResetCompilerState();
    auto sink = std::make_shared<shell_test::CaptureSink>();
    SetLogSink(sink);
    InstallOutOfMemoryHandler();
    // SIZE_MAX / 2 bytes cannot be allocated, so operator new fails. Once the handler is
    // installed, that failure becomes a critical error, and RunCatchingCriticalError reports it as
    // exit code 1.
    const size_t huge = SIZE_MAX / 2;
    int exit_code = RunCatchingCriticalError([&] {
        void* memory = ::operator new(huge);
        ::operator delete(memory);
    });
    EXPECT_EQ(exit_code, 1);
    EXPECT_NE(sink->Errors().find("Out of memory while allocating " + std::to_string(huge) + " bytes !"),
              std::string::npos);
    shell_test::ResetCompilerState();
}
#endif

}  // namespace
