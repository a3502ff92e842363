#pragma once
// A level file writer's failure in the designer's words: the step and the
// file from the string table, then the system's reason, as
// "Replacing /levels/room.lvx: Is a directory". Empty when nothing failed.

#include <string>

#include "level/files/file_failure.h"

std::string FileFailureText(const FileFailure& failure);
