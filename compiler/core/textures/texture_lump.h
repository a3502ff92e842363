#pragma once
// The texture lump (lump 2) of the compiled level, built from the texture
// collection that the editor writes beside the level:
//
//   int32 count (the names of the texture-name table)
//   int32 offset[count]  from the lump's start; -1 when the collection has
//                        no such texture
//   the data of the textures that exist, in table order, each a copy of its
//   entry as the collection stores it
//
// Every name of the collection, texture or not, first joins the texture-name
// table, so the lump holds the whole collection in the table's order.

// Builds the lump into the texture component. The level record's "wad" value
// names the collection: its extension becomes ".$$w". Critical errors:
// "Texture file missing!" (no "wad" value), those of opening the collection
// (texture_archive.h), "Insufficient memory space for textures!" (a lump too
// large to hold or to number with int32 offsets), "E017" (the lump does not
// come out at its computed size). A name without a texture logs
// " \nWARNING W050: texture %s not found\n", whatever the options and not
// counted as a compile warning.
void BuildTextureLump();
