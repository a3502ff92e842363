#pragma once
// The entity icon shapes: at start-up every "*.gem" file of the resource
// search path becomes the registered shape of its base name (the names
// "light", "player", "sound", "mdl" and "path" are the shapes of those
// entity kinds).
//
// A shape file, little-endian: "GEOM", a u16 vertex count (at most 256), a
// u16 edge count (at most 1000), three signed bytes x, y, z a vertex (halved
// as they are read), two unsigned vertex indices an edge. Other files, and
// files that end early, are passed over without a word.

// The number of shapes registered.
int LoadIconShapes();
