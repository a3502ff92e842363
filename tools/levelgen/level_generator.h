#pragma once
// Sealed levels built in memory from the level model's own classes: rooms on
// a grid, each a floor, a ceiling and its share of the walls and corner
// pillars, joined by doorways (two jambs, a lintel and a sill) along a random
// spanning tree of the rooms plus a few extra loops. Every room has a light
// under its ceiling; the first room holds the player start. Crates stand in
// the room corners (up to two stacked in each of the four) to bring the
// block count up to the requested figure.
//
// The walls close every room completely (each doorway leads into another
// room), so the levels do not leak. All coordinates of the rooms, doorways
// and crates are multiples of 8, which the level files write exactly. On
// request the rooms also hold slanted prisms with fractional corners (the
// geometry of levels drawn by hand), and the level lies away from the world
// origin.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/objects/group_object.h"
#include "level/services/material_entry.h"
#include "level/services/view_state.h"

namespace levelgen {

struct LevelParams {
    // Number of rooms; with targetBlocks the generator adds rooms when the
    // crates alone cannot reach the target. At least 1.
    int rooms = 4;
    // Approximate number of blocks wanted (0: the rooms only). The result
    // has exactly this many blocks unless the rooms' own structure already
    // needs more; prisms come on top.
    int targetBlocks = 0;
    uint32_t seed = 1;
    // Inside of a room cell, in world units (multiple of 16, at least 192).
    int roomSize = 256;
    int wallThickness = 16;  // multiple of 8
    // Room heights are chosen in steps of 32 from these (multiples of 32).
    int minRoomHeight = 128;
    int maxRoomHeight = 224;
    int doorWidth = 64;   // multiple of 16, below roomSize - 64
    int doorHeight = 96;  // multiple of 8, below minRoomHeight
    // Share of the room pairs outside the spanning tree that get a doorway
    // too, in percent.
    int extraDoorPercent = 25;
    // The whole level moved by this much along x and y (multiples of 16).
    // The level is centred on the origin otherwise.
    int offsetX = 0;
    int offsetY = 0;
    // Prisms per room (0 to 4): prisms of 3 to 10 leaning sides with slanted
    // tops, turned by any angle, with fractional corners, overlapping each
    // other and sunk into the floor, east of the room's centre (clear of the
    // start, the light and the crates). Their random numbers are a stream of
    // their own, so the rest of the level does not change with them.
    int prismsPerRoom = 0;
    // Editor state the level's side file keeps: materials and saved view
    // settings (none by default).
    std::vector<CMaterialEntry> materials;
    std::vector<SavedViewSetting> savedViews;
};

// A room's inside: the box between its floor, ceiling and walls.
struct RoomBox {
    int x0, y0, z0, x1, y1, z1;
    int CenterX() const { return (x0 + x1) / 2; }
    int CenterY() const { return (y0 + y1) / 2; }
};

struct GeneratedLevel {
    // The level's root group (type OBJ_ROOT, named "Root"), refreshed and
    // ready to write.
    std::unique_ptr<CGroupObj> root;
    std::vector<RoomBox> rooms;
    int blockCount = 0;
    int doorwayCount = 0;
    int lightCount = 0;
    int crateCount = 0;
    int prismCount = 0;
    // The player start's position (inside the first room).
    int startX = 0, startY = 0, startZ = 0;
    // The texture names the level's faces use, each once, in first-use order.
    std::vector<std::string> textureNames;
};

// Builds the level. Deterministic: the same parameters give the same level.
// Parameters out of range are brought into range.
GeneratedLevel GenerateLevel(const LevelParams& params);

// The texture names the level's objects use, each once (case ignored), in
// the order the tree walk meets them (the order a build collects them in).
std::vector<std::string> LevelTextureNames(CGroupObj& root);

}  // namespace levelgen
