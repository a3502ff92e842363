#pragma once
// The factory's maker for the entity classes (registered in
// object_classes.cpp for each entity class code): by code & 0xFFFFFF00 a
// plain entity (0x80000), a start, light, model, sound or path entity, set
// up as new entities of the level are: starts, models and paths take their
// entity name as object name, lights are named "light", sounds "sound", and
// a path gets its first node at the origin. Null for another code or when
// memory runs out.

#include <cstdint>

class CLevelObj;

CLevelObj* MakeEntityObject(uint32_t code);
