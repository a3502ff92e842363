#pragma once
// Placing the objects again from the compiled level's object lump: the entity
// table is rebuilt, pairs included, from the records, and the light rows get
// the values the lighting stage uses (the light table).
#include <vector>

struct Entity;

// Rebuilds the entity table from the object lump of the level image: one row
// per record (the level has none). A lump whose count, offsets or records do
// not fit in it is the critical error " \nInvalid LVC file format"; more than
// 8192 records "E011: Map size - too many objects". Logs
// " \nPlacing %i objects ..... ok" unless -quiet.
void PlaceObjects();

// The light values of a row from a light record's colour and range: a light
// without red and green takes blue's value for both (50 when blue is 1 or
// less); with -mono all three take the largest; a range of 0 becomes twice
// the sum of the colours and a range below 1 becomes 1; the row's colour is
// 3 x colour / range.
void SetLightValues(Entity& row, float red, float green, float blue, float range);

// The light table: the placed rows that are lights, in table order.
std::vector<const Entity*> PlacedLights();
