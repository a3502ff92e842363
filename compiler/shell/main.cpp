// lvx2lvc: compiles an exported level into an LVC level.
#include "compiler/shell/compiler_program.h"

int main(int argc, char** argv) {
    return RunCompilerProgram(argc, argv);
}
