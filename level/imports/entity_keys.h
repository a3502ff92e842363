#pragma once
// Entity records written as quoted key/value pairs, the form of brush maps
// and text dumps:
//
//   {
//   "classname" "light"
//   "origin" "64 32 96"
//   "angle" "90"
//   }
//
// ParseEntityKeys reads the few keys the editor uses (class name, origin,
// angles, scale, WAD list) from such a record; MapAnglesToRadians turns a
// map's orientation in degrees into the editor's radians.

#include <string>
#include <vector>

class CLex;
class CVec3;

// Reads the record that starts at the lexer's next line, which must begin
// with "{", up to the first line that begins with "{" or "}" (so the brushes
// nested in a record end its key list). Every output may be null; origin,
// angles and scale start at (0, 0, 0), the class name and the list empty.
// Each key counts only on its first line:
//   "classname": the value lower-cased;
//   "origin": three numbers;
//   "angle"/"angles": three numbers, or one (the heading), then turned by
//     MapAnglesToRadians;
//   "scale": three numbers;
//   "wad": the names between ';' separators, trimmed; an empty part (a
//     leading ';' or two adjacent ones) ends the list.
// Keys are compared as prefixes, so "angles" is read as "angle". A value
// must be quoted and not empty, else the key is passed over.
// 1 when the record's key list ended at a brace; 0 when the first line is
// not "{", the text ends first, or an origin, angle or scale value holds too
// few numbers (reading stops there).
int ParseEntityKeys(CLex& lex, std::string* className, CVec3* origin, CVec3* angles, CVec3* scale,
                    std::vector<std::string>* textList);

// Map orientation in degrees to radians: a heading of 90 degrees (along y)
// becomes 0, the other two angles are converted as they are.
void MapAnglesToRadians(CVec3& angles);
