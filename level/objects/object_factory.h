#pragma once
// The level-object factory: CLevelObj::Create (code) makes a new object by
// type code through the maker registered for the code's class
// (code & kObjClassMask).
//
// Any other class code (the root's 0x10000 included) gives a plain entity
// (the maker of OBJ_ENTITY, asked for code 0x80000) named "undef"; without
// that maker, or when a maker fails, the result is null. Names are cut to 19
// characters. Objects come back unparented and unnumbered; the caller
// inserts them.
//
// The built-in classes are registered in object_classes.cpp (one line per
// class), which the factory runs before its first use. A maker gets the full
// code and sets up everything its class gives a new object (kind, default
// name, first path node); it returns null when memory runs out.

#include <cstdint>

class CLevelObj;

using LevelObjMaker = CLevelObj* (*)(uint32_t code);

// Registers the maker of a class code; returns the maker it replaces, or null.
// A null maker removes the class.
LevelObjMaker RegisterLevelObjClass(uint32_t classCode, LevelObjMaker maker);
// The maker registered for a class code, or null.
LevelObjMaker FindLevelObjClass(uint32_t classCode);
// Back to the built-in classes only (tests register stand-ins).
void ResetLevelObjClasses();

// Registers every built-in class; defined in object_classes.cpp.
void RegisterBuiltinLevelObjClasses();
