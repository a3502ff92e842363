#pragma once
// The editor blocks a level source carries for the world and for each
// entity: the WAD list, the palette, the map properties, and the settings of
// lights, sounds, models, paths and starts. Blocks come in two forms: braced
// ("{", the kind's number, the body; the compiler export's) and plain
// ("light 3 {", the body; the level source's).

class CLevelObj;
class CLevelReader;
class CVec3;

// Reads an editor block of an entity of the kind (0 the world, 1 start,
// 2 light, 3 and 7 model, 4 sound, 5 sun, 6 path; above 7 and -1 the text is
// kept as the entity's own); the block comes braced ("{", the kind's number,
// the body) or plain ("light 3 {", the body). position, rotation and scale
// are the placement of the item (a braced path moves position to its first
// node). 1 when the block was understood, 0 when it ended early.
int ParseEditorSection(int kind, const char* text, int length, CLevelObj* entity, int mode, CVec3* position,
                       CVec3* rotation, CVec3* scale, CLevelReader* reader);

// A percentage as a byte: the product with 2.55 rounded to hundredths, then
// raised to the next whole number (0 gives 0, 50 gives 128, 100 gives 255);
// below 0 gives 0 and above 100 gives 255.
int PercentToByte(float percent);
// Three percentages of a text; false when it holds fewer than three numbers.
bool PercentToByte(const char* text, int* red, int* green, int* blue);
