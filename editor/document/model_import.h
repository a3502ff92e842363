#pragma once
// Models and terrains of the game shown in the editor: the first frame of an
// ".mdl" or ".hmp" file as a wireframe mesh.

class CLevelObj;

// A mesh of the file's first frame (edges only, each point (x, y, z) turned
// to (-y, x, z)), or null for another extension, a file that cannot be found
// or read, or a terrain of a version other than 4 or 5. The file is found
// as resources are (the name as given first). mode is the load mode; every
// mode imports alike.
CLevelObj* ImportModelAsEntity(const char* file, int mode);
