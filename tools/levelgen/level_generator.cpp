/*
 * Builds a level tree from LevelParams in three stages. Sanitized clamps and rounds the
 * parameters. PlanForTarget and MakePlan lay out the grid, room heights, textures and doors, and
 * count the structural blocks before any object exists. Builder then turns the plan into room
 * groups, walls, pillars, crates, prisms and the start. Three separate Random streams are used:
 * MakePlan's from the seed, Builder's random_ for lights and crates, and AddPrisms' own. As a
 * result, changing prismsPerRoom leaves the rest of the level the same. Every Box or Prism that
 * succeeds adds to blocks_, which becomes the level's block count.
 */
#include "tools/levelgen/level_generator.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "level/blocks/block_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/start_entity.h"
#include "level/objects/object_types.h"
#include "tools/levelgen/procedural_textures.h"

namespace levelgen {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    // The seed is mixed into the state once; Next then steps the state by a fixed amount and mixes
    // a copy, so the whole sequence depends only on the seed.
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The mixed 64-bit value is shifted down by 16 and cut to 32 bits, so the result is its
        // bits 16 to 47.
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
    // lo..hi inclusive.
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + int(Next() % uint32_t(hi - lo + 1)); }
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        // Fisher–Yates from the back: item i-1 swaps with a random index in 0..i-1, drawing one
        // number per item beyond the first.
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[size_t(Next() % i)]);
    }

private:
    uint64_t state_;
};

// Truncates toward zero, so a negative value rounds up in magnitude terms (-20 gives -16); the
// callers pass non-negative values here.
int RoundDown(int value, int step) {
    return value / step * step;
}
// For non-negative values only: 200 with step 16 gives 208, while 192 stays 192.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// The order matters, because later bounds use fields that are already clamped. maxRoomHeight is
// clamped after minRoomHeight, so max >= min. doorWidth's upper bound roomSize - 64 is at least
// 128, and doorHeight's upper bound minRoomHeight - 16 is at least 112, so each bound stays above
// its lower limit. For example, doorWidth 300 with roomSize 256 rounds to 304 and is clamped to
// 192.
LevelParams Sanitized(LevelParams p) {
    p.rooms = std::clamp(p.rooms, 1, 20000);
    p.targetBlocks = std::clamp(p.targetBlocks, 0, 200000);
    p.roomSize = std::clamp(RoundUp(p.roomSize, 16), 192, 2048);
    p.wallThickness = std::clamp(RoundUp(p.wallThickness, 8), 8, 64);
    p.minRoomHeight = std::clamp(RoundUp(p.minRoomHeight, 32), 128, 1024);
    p.maxRoomHeight = std::clamp(RoundUp(p.maxRoomHeight, 32), p.minRoomHeight, 1024);
    p.doorWidth = std::clamp(RoundUp(p.doorWidth, 16), 32, p.roomSize - 64);
    p.doorHeight = std::clamp(RoundUp(p.doorHeight, 8), 64, p.minRoomHeight - 16);
    p.extraDoorPercent = std::clamp(p.extraDoorPercent, 0, 100);
    // The offsets are truncated toward zero to a multiple of 16 (-20 becomes -16), which keeps the
    // origin a multiple of 16.
    p.offsetX = std::clamp(p.offsetX / 16 * 16, -8192, 8192);
    p.offsetY = std::clamp(p.offsetY / 16 * 16, -8192, 8192);
    p.prismsPerRoom = std::clamp(p.prismsPerRoom, 0, 4);
    return p;
}

// Textures of the six faces of a box, in the order -x, +x, -y, +y, -z, +z.
using FaceTextures = std::array<const char*, 6>;

FaceTextures AllFaces(const char* texture) {
    return {texture, texture, texture, texture, texture, texture};
}

constexpr int kCratesPerCorner = 2;
// Each room has eight crate places: one on the floor and one stacked on top, in each of its four
// corners.
constexpr int kCrateSlots = 4 * kCratesPerCorner;
constexpr int kCrateMargin = 16;

// The layout of the level before any object exists: grid, rooms, doors.
struct Plan {
    LevelParams p;
    int roomCount = 0;
    // Grid columns and rows. The last row may be partly empty when roomCount is not a multiple of
    // nx.
    int nx = 0, ny = 0;
    // The distance between neighbouring grid lines: one room's inside plus one wall.
    int pitch = 0;
    int originX = 0, originY = 0;
    // These per-room vectors are indexed by room number (j * nx + i) and all hold roomCount
    // entries.
    std::vector<int> heights;
    std::vector<const char*> wallTexture, floorTexture, ceilingTexture;
    // Doors on the grid lines: vertical line i between cells (i-1, j) and
    // (i, j) at verticalDoor[j * (nx + 1) + i]; horizontal line j between
    // (i, j-1) and (i, j) at horizontalDoor[j * nx + i].
    std::vector<char> verticalDoor, horizontalDoor;
    // Computed before any object exists, so that PlanForTarget can compare it against the target
    // and AddCrates can make up the difference exactly.
    int structuralBlocks = 0;
    int doorways = 0;

    // A cell past roomCount in the last row counts as empty, like a cell off the grid. With 5
    // rooms, nx is 3, so cell (2, 1) has index 5 and gives -1.
    int Room(int i, int j) const {
        if (i < 0 || j < 0 || i >= nx || j >= ny) return -1;
        const int index = j * nx + i;
        return index < roomCount ? index : -1;
    }
    // A missing room counts as height 0. This lets walls and pillars take the maximum over their
    // neighbours, and lets AddWalls read 0 as "no room here".
    int Height(int room) const { return room >= 0 ? heights[size_t(room)] : 0; }
    int LineX(int i) const { return originX + i * pitch; }
    int LineY(int j) const { return originY + j * pitch; }
    // The wall of line i takes up LineX(i)..LineX(i)+t, so the inside runs from just past it to
    // the next line. Its width is therefore pitch - t = roomSize, and its height runs from 0 to
    // the room's height.
    RoomBox Inside(int room) const {
        const int i = room % nx, j = room / nx;
        const int t = p.wallThickness;
        return {LineX(i) + t, LineY(j) + t, 0, LineX(i + 1), LineY(j + 1), Height(room)};
    }
};

// nx is the smallest count with nx * nx >= roomCount, and ny is the number of rows needed; 5 rooms
// give a 3 by 2 grid. The full width nx * pitch + t includes the last wall line. Halving it and
// rounding down to 16 keeps the origin on a 16 grid. For example, with nx 3, pitch 272 and t 16,
// the width is 832 and originX is -416.
Plan MakePlan(const LevelParams& p, int roomCount) {
    Plan plan;
    plan.p = p;
    plan.roomCount = roomCount;
    plan.nx = 1;
    while (plan.nx * plan.nx < roomCount) ++plan.nx;
    plan.ny = (roomCount + plan.nx - 1) / plan.nx;
    plan.pitch = p.roomSize + p.wallThickness;
    // Centred on the origin, unless moved.
    plan.originX = -RoundDown((plan.nx * plan.pitch + p.wallThickness) / 2, 16) + p.offsetX;
    plan.originY = -RoundDown((plan.ny * plan.pitch + p.wallThickness) / 2, 16) + p.offsetY;

    // The draws come in a fixed order: per room the height, wall, floor and ceiling, then the
    // tree, then the loops. Reordering them changes every level made from a seed.
    Random random(p.seed);
    static const char* const kWalls[] = {kTexBrick, kTexStone, kTexMoss, kTexMetal};
    static const char* const kFloors[] = {kTexTiles, kTexPlanks, kTexStone};
    static const char* const kCeilings[] = {kTexPlaster, kTexPlaster, kTexStone};
    // With the defaults 128 and 224, this gives 3 steps, so the heights are 128, 160, 192 or 224.
    const int heightSteps = (p.maxRoomHeight - p.minRoomHeight) / 32;
    for (int r = 0; r < roomCount; ++r) {
        plan.heights.push_back(p.minRoomHeight + 32 * random.Range(0, heightSteps));
        plan.wallTexture.push_back(kWalls[random.Range(0, 3)]);
        plan.floorTexture.push_back(kFloors[random.Range(0, 2)]);
        plan.ceilingTexture.push_back(kCeilings[random.Range(0, 2)]);
    }

    plan.verticalDoor.assign(size_t((plan.nx + 1) * plan.ny), 0);
    plan.horizontalDoor.assign(size_t(plan.nx * (plan.ny + 1)), 0);
    // Returns the door flag of the grid line between two adjacent rooms. Rooms in the same row
    // share the vertical line at the larger column; otherwise they share the horizontal line at
    // the larger row. With nx 3, rooms 1 and 2 give verticalDoor[2].
    auto doorBetween = [&](int a, int b) -> char& {
        const int ia = a % plan.nx, ja = a / plan.nx, ib = b % plan.nx, jb = b / plan.nx;
        if (ja == jb) return plan.verticalDoor[size_t(ja * (plan.nx + 1) + std::max(ia, ib))];
        return plan.horizontalDoor[size_t(std::max(ja, jb) * plan.nx + ia)];
    };
    // The neighbours come in the order west, east, south, north. The random pick indexes this
    // order, so changing it changes the tree.
    auto neighbours = [&](int room) {
        const int i = room % plan.nx, j = room / plan.nx;
        std::vector<int> out;
        for (int n : {plan.Room(i - 1, j), plan.Room(i + 1, j), plan.Room(i, j - 1), plan.Room(i, j + 1)})
            if (n >= 0) out.push_back(n);
        return out;
    };

    // A random spanning tree (depth first), so every room can be reached.
    std::vector<char> visited(size_t(roomCount), 0);
    // A depth-first walk from room 0: it opens a door to a random unvisited neighbour and moves
    // there, and steps back when none is left. Each room is entered once, so the tree has
    // roomCount - 1 doors. The rooms fill the rows from the left, so every room is reached.
    std::vector<int> stack = {0};
    visited[0] = 1;
    while (!stack.empty()) {
        const int room = stack.back();
        std::vector<int> open;
        for (int n : neighbours(room))
            if (!visited[size_t(n)]) open.push_back(n);
        if (open.empty()) {
            stack.pop_back();
            continue;
        }
        const int next = open[size_t(random.Range(0, int(open.size()) - 1))];
        doorBetween(room, next) = 1;
        visited[size_t(next)] = 1;
        stack.push_back(next);
    }
    // A few loops.
    for (int room = 0; room < roomCount; ++room)
        for (int n : neighbours(room))
            if (n > room && !doorBetween(room, n) && random.Range(0, 99) < p.extraDoorPercent)
                doorBetween(room, n) = 1;

    // Blocks of the structure: floor and ceiling per room, one block per
    // plain wall, four per doorway, one pillar per grid corner that touches
    // a room.
    int blocks = 2 * roomCount;
    // These three loops must match AddWalls case by case: the same lines and corners, and 4 blocks
    // for a doorway (two jambs, a lintel and a sill). If they differ, AddCrates misses the block
    // target.
    for (int j = 0; j < plan.ny; ++j)
        for (int i = 0; i <= plan.nx; ++i)
            if (plan.Room(i - 1, j) >= 0 || plan.Room(i, j) >= 0)
                blocks += plan.verticalDoor[size_t(j * (plan.nx + 1) + i)] ? 4 : 1;
    for (int j = 0; j <= plan.ny; ++j)
        for (int i = 0; i < plan.nx; ++i)
            if (plan.Room(i, j - 1) >= 0 || plan.Room(i, j) >= 0)
                blocks += plan.horizontalDoor[size_t(j * plan.nx + i)] ? 4 : 1;
    for (int j = 0; j <= plan.ny; ++j)
        for (int i = 0; i <= plan.nx; ++i)
            if (plan.Room(i - 1, j - 1) >= 0 || plan.Room(i, j - 1) >= 0 || plan.Room(i - 1, j) >= 0 ||
                plan.Room(i, j) >= 0)
                ++blocks;
    // Door flags are set only between two rooms, so this counts the doorways directly.
    int doorways = 0;
    for (char d : plan.verticalDoor) doorways += d;
    for (char d : plan.horizontalDoor) doorways += d;
    plan.structuralBlocks = blocks;
    plan.doorways = doorways;
    return plan;
}

// The plan with enough rooms for the block target: the crates fill at most
// kCrateSlots places per room.
Plan PlanForTarget(const LevelParams& p) {
    // The first guess is targetBlocks / 11 rooms. Each pass rebuilds the whole plan with more
    // rooms, which also reshuffles the layout, until the structure plus eight crates per room can
    // reach the target or the 20000 cap is hit. The step is the shortfall divided by 15, rounded
    // up. With the target at 0, the first plan is returned.
    int rooms = p.rooms;
    if (p.targetBlocks > 0) rooms = std::max(rooms, p.targetBlocks / 11);
    for (;;) {
        Plan plan = MakePlan(p, rooms);
        const int reachable = plan.structuralBlocks + kCrateSlots * rooms;
        if (p.targetBlocks <= reachable || rooms >= 20000) return plan;
        rooms += (p.targetBlocks - reachable + 14) / 15;
    }
}

class Builder {
public:
    // Seeded differently from MakePlan's stream, so the light and crate draws do not repeat the
    // plan's numbers.
    explicit Builder(const Plan& plan) : plan_(plan), random_(plan.p.seed ^ 0xC0FFEEu) {}

    // The room groups are appended first, in room order, so roomGroups[r] and level.rooms[r] refer
    // to the same room for AddCrates and AddPrisms. The order of the calls fixes the random_
    // draws: one light per room first, then the crates. Refresh runs before LevelTextureNames
    // walks the tree.
    GeneratedLevel Build() {
        GeneratedLevel level;
        level.root = std::make_unique<CGroupObj>();
        level.root->type = OBJ_ROOT;
        level.root->SetName("Root");

        std::vector<CGroupObj*> roomGroups;
        for (int r = 0; r < plan_.roomCount; ++r) {
            auto* group = new CGroupObj;
            group->SetName(("room" + std::to_string(r + 1)).c_str());
            level.root->AppendChild(group);
            roomGroups.push_back(group);
            const RoomBox inside = plan_.Inside(r);
            level.rooms.push_back(inside);
            const int t = plan_.p.wallThickness;
            FaceTextures floor = AllFaces(plan_.floorTexture[size_t(r)]);
            // The floor slab fills z -t..0 under the inside, and the ceiling slab fills z1..z1+t
            // above it; the walls reach the same depths.
            group->AppendChild(Box(inside.x0, inside.y0, -t, inside.x1, inside.y1, 0, floor));
            FaceTextures ceiling = AllFaces(plan_.ceilingTexture[size_t(r)]);
            group->AppendChild(
                Box(inside.x0, inside.y0, inside.z1, inside.x1, inside.y1, inside.z1 + t, ceiling));
            AddLight(*group, inside);
        }

        auto* walls = new CGroupObj;
        walls->SetName("walls");
        level.root->AppendChild(walls);
        AddWalls(*walls);

        AddCrates(roomGroups, level);
        AddPrisms(roomGroups, level);

        // Without a start entity, startX, startY and startZ stay 0 and no start is added.
        auto* start = dynamic_cast<CStartEntity*>(CLevelObj::Create(OBJ_START));
        if (start) {
            const RoomBox& first = level.rooms.front();
            // Halfway between the room's centre and its west wall, clear of
            // the light above the centre and of the crates in the corners.
            level.startX = (first.x0 + first.CenterX()) / 2;
            level.startY = first.CenterY();
            level.startZ = 40;
            start->SetEntityName("start");
            start->position.Set(float(level.startX), float(level.startY), float(level.startZ));
            level.root->AppendChild(start);
        }

        level.blockCount = blocks_;
        level.doorwayCount = plan_.doorways;
        level.lightCount = lights_;
        level.root->Refresh(-1);
        level.textureNames = LevelTextureNames(*level.root);
        return level;
    }

private:
    // The six planes pass through the box's corners -half and +half with outward normals, in the
    // FaceTextures order, so textures[f] lands on face f. For a floor spanning -400..-144, half.x
    // is 128 and the block is placed at -272.
    CBlockObj* Box(int x0, int y0, int z0, int x1, int y1, int z1, const FaceTextures& textures) {
        auto* block = new CBlockObj;
        const CVec3 half(float(x1 - x0) / 2, float(y1 - y0) / 2, float(z1 - z0) / 2);
        std::vector<CSurface> surfaces(6);
        for (size_t f = 0; f < 6; ++f) surfaces[f].SetTexture(textures[f]);
        const CVec3 lo(-half.x, -half.y, -half.z);
        std::vector<CPlane> planes(6);
        planes[0].Set(CVec3(-1, 0, 0), lo);
        planes[1].Set(CVec3(1, 0, 0), half);
        planes[2].Set(CVec3(0, -1, 0), lo);
        planes[3].Set(CVec3(0, 1, 0), half);
        planes[4].Set(CVec3(0, 0, -1), lo);
        planes[5].Set(CVec3(0, 0, 1), half);
        block->BuildFromPlanes(planes, surfaces);
        // The block sits around its own centre, as blocks made in the editor do.
        block->position.Set(float(x0 + x1) / 2, float(y0 + y1) / 2, float(z0 + z1) / 2);
        ++blocks_;
        return block;
    }

    // Draws one colour from random_ only when the light is created, and hangs it 32 below the
    // ceiling with a reach of roomSize + 128.
    void AddLight(CGroupObj& group, const RoomBox& inside) {
        auto* light = dynamic_cast<CLightEntity*>(CLevelObj::Create(OBJ_LIGHT));
        if (!light) return;
        static const uint8_t kColors[][3] = {
            {255, 240, 208}, {255, 224, 176}, {224, 232, 255}, {255, 255, 255}};
        const uint8_t* color = kColors[random_.Range(0, 3)];
        light->SetColor(color[0], color[1], color[2]);
        light->SetRange(float(plan_.p.roomSize + 128));
        light->position.Set(float(inside.CenterX()), float(inside.CenterY()), float(inside.z1 - 32));
        group.AppendChild(light);
        ++lights_;
    }

    // A wall on a grid line: axis 0 for a line of constant x (between rooms
    // west a and east b), axis 1 for constant y (south a, north b). across
    // is the line's coordinate, along0..along1 the wall's extent along it.
    void Wall(CGroupObj& group, int axis, int across, int along0, int along1, int a, int b, bool door) {
        // Wall blocks run from the floor slab's bottom (-t) to the taller neighbour's ceiling top,
        // so the slabs of both rooms meet the wall. A side with no room shows stone.
        const Plan& p = plan_;
        const int t = p.p.wallThickness;
        const int top = std::max(p.Height(a), p.Height(b)) + t;
        const char* faceA = a >= 0 ? p.wallTexture[size_t(a)] : kTexStone;
        const char* faceB = b >= 0 ? p.wallTexture[size_t(b)] : kTexStone;
        // A box given across the wall (u), along it (v) and in height.
        auto box = [&](int v0, int v1, int z0, int z1, const char* minusV, const char* plusV,
                       const char* bottom, const char* topFace) {
            FaceTextures faces;
            if (axis == 0) {
                // For axis 0 the box spans across..across+t in x, so room a's texture faces -x
                // (west) and room b's faces +x.
                faces = {faceA, faceB, minusV, plusV, bottom, topFace};
                group.AppendChild(Box(across, v0, z0, across + t, v1, z1, faces));
            } else {
                faces = {minusV, plusV, faceA, faceB, bottom, topFace};
                group.AppendChild(Box(v0, across, z0, v1, across + t, z1, faces));
            }
        };
        if (!door) {
            box(along0, along1, -t, top, faceA, faceA, kTexStone, kTexStone);
            return;
        }
        // The opening is centred on the wall's span. For a span of -400..-144 with doorWidth 64,
        // the middle is -272 and the opening is -304..-240. The jambs fill the rest at full
        // height, the lintel spans doorHeight..top, and the sill fills the floor-slab gap with
        // room a's floor texture on top.
        const int middle = (along0 + along1) / 2;
        const int d0 = middle - p.p.doorWidth / 2, d1 = middle + p.p.doorWidth / 2;
        const char* sill = a >= 0 ? p.floorTexture[size_t(a)] : kTexStone;
        box(along0, d0, -t, top, faceA, kTexDoorFrame, kTexStone, kTexStone);      // jamb
        box(d1, along1, -t, top, kTexDoorFrame, faceB, kTexStone, kTexStone);      // jamb
        box(d0, d1, p.p.doorHeight, top, faceA, faceB, kTexDoorFrame, kTexStone);  // lintel
        box(d0, d1, -t, 0, kTexDoorFrame, kTexDoorFrame, kTexStone, sill);         // sill
    }

    void AddWalls(CGroupObj& group) {
        const Plan& p = plan_;
        const int t = p.p.wallThickness;
        // Each wall spans from t past its starting line to the next line, leaving the t by t
        // squares at the grid corners free for the pillars of the third loop.
        for (int j = 0; j < p.ny; ++j)
            for (int i = 0; i <= p.nx; ++i) {
                const int a = p.Room(i - 1, j), b = p.Room(i, j);
                if (a < 0 && b < 0) continue;
                const bool door = p.verticalDoor[size_t(j * (p.nx + 1) + i)] != 0;
                Wall(group, 0, p.LineX(i), p.LineY(j) + t, p.LineY(j + 1), a, b, door);
            }
        for (int j = 0; j <= p.ny; ++j)
            for (int i = 0; i < p.nx; ++i) {
                const int a = p.Room(i, j - 1), b = p.Room(i, j);
                if (a < 0 && b < 0) continue;
                const bool door = p.horizontalDoor[size_t(j * p.nx + i)] != 0;
                Wall(group, 1, p.LineY(j), p.LineX(i) + t, p.LineX(i + 1), a, b, door);
            }
        for (int j = 0; j <= p.ny; ++j)
            for (int i = 0; i <= p.nx; ++i) {
                const int height = std::max({p.Height(p.Room(i - 1, j - 1)), p.Height(p.Room(i, j - 1)),
                                             p.Height(p.Room(i - 1, j)), p.Height(p.Room(i, j))});
                // The pillar is as tall as the tallest of the up to four rooms at this corner,
                // plus t.
                if (height == 0) continue;  // no room touches this corner
                group.AppendChild(Box(p.LineX(i), p.LineY(j), -t, p.LineX(i) + t, p.LineY(j) + t, height + t,
                                      AllFaces(kTexStone)));
            }
    }

    // Crates fill the corners of the rooms round-robin: first one crate in
    // each corner of every room, then one stacked on each.
    void AddCrates(const std::vector<CGroupObj*>& groups, GeneratedLevel& level) {
        const int rooms = plan_.roomCount;
        // This is the shortfall against the target, capped at the 8 places per room; a target of
        // 0, or one below the structure, gives no crates.
        const int wanted = std::min(plan_.p.targetBlocks - plan_.structuralBlocks, kCrateSlots * rooms);
        if (wanted <= 0) return;
        struct Corner {
            int order[4];
            int size[4];
        };
        std::vector<Corner> corners(static_cast<size_t>(rooms));
        // Each room draws its corner order and its four crate sizes (32, 40 or 48) before any
        // crate is placed; these draws depend only on the room count.
        for (Corner& c : corners) {
            std::vector<int> order = {0, 1, 2, 3};
            random_.Shuffle(order);
            for (int k = 0; k < 4; ++k) {
                c.order[k] = order[size_t(k)];
                c.size[k] = 32 + 8 * random_.Range(0, 2);
            }
        }
        for (int n = 0; n < wanted; ++n) {
            // Crates go round the rooms: with 4 rooms, n 9 gives room 1, slot 2, which is the
            // room's third corner and on the floor. Slots 4 to 7 stack on slots 0 to 3.
            const int room = n % rooms, slot = n / rooms;
            const int k = slot % 4, stacked = slot / 4;
            const int corner = corners[size_t(room)].order[k];
            const int size = corners[size_t(room)].size[k];
            const RoomBox& inside = level.rooms[size_t(room)];
            // Bit 0 of the corner picks the east side (x1) and bit 1 the north side (y1), each
            // kCrateMargin clear of the wall.
            const int x0 = corner & 1 ? inside.x1 - kCrateMargin - size : inside.x0 + kCrateMargin;
            const int y0 = corner & 2 ? inside.y1 - kCrateMargin - size : inside.y0 + kCrateMargin;
            const char* texture = (room + k) % 3 == 0 ? kTexMetal : kTexPlanks;
            // A stacked crate sits on top of the one below, inset by 8 on each side, so it is a
            // cube of size - 16.
            CBlockObj* crate = stacked == 0 ? Box(x0, y0, 0, x0 + size, y0 + size, size, AllFaces(texture))
                                            : Box(x0 + 8, y0 + 8, size, x0 + size - 8, y0 + size - 8,
                                                  2 * size - 16, AllFaces(texture));
            groups[size_t(room)]->AppendChild(crate);
            ++level.crateCount;
        }
    }

    // A prism around (cx, cy) with a side for every entry of `lean` (n in
    // all): side k faces the angle turn + (2k + 1) pi / n, passes
    // radius x cos(pi / n) from the axis at mid-height and leans by lean[k]
    // (the z part of its normal before normalising); the bottom is flat at
    // z0, the top goes through (cx, cy, z1) tilted by `tilt` toward the angle
    // `toward`. Null when the planes bound no solid.
    CBlockObj* Prism(float cx, float cy, float z0, float z1, float radius, float turn,
                     const std::vector<float>& lean, float tilt, float toward) {
        // The planes are given around the block's own centre (cx, cy, zc), so the sides pass
        // through the mid-height plane at z 0. With 4 sides and turn 0, the sides face 45°, 135°
        // and so on at 0.707 × radius, which puts the corners at radius on the axes.
        const size_t sides = lean.size();
        const float zc = (z0 + z1) / 2;
        std::vector<CPlane> planes(sides + 2);
        std::vector<CSurface> surfaces(sides + 2);
        const float pi = 3.14159265f;
        const float apothem = radius * std::cos(pi / float(sides));
        for (size_t k = 0; k < sides; ++k) {
            const float a = turn + (2 * float(k) + 1) * pi / float(sides);
            const CVec3 out(std::cos(a), std::sin(a), 0);
            planes[k].Set(CVec3(out.x, out.y, lean[k]), CVec3(out.x * apothem, out.y * apothem, 0));
            surfaces[k].SetTexture(k % 2 ? kTexMetal : kTexStone);
        }
        planes[sides].Set(CVec3(0, 0, -1), CVec3(0, 0, z0 - zc));
        planes[sides + 1].Set(
            CVec3(std::sin(tilt) * std::cos(toward), std::sin(tilt) * std::sin(toward), std::cos(tilt)),
            CVec3(0, 0, z1 - zc));
        surfaces[sides].SetTexture(kTexStone);
        surfaces[sides + 1].SetTexture(kTexMetal);
        auto* block = new CBlockObj;
        // When the planes bound no solid, the block is deleted and blocks_ is left unchanged.
        if (!block->BuildFromPlanes(planes, surfaces)) {
            delete block;
            return nullptr;
        }
        block->position.Set(cx, cy, zc);
        ++blocks_;
        return block;
    }

    void AddPrisms(const std::vector<CGroupObj*>& groups, GeneratedLevel& level) {
        const int count = plan_.p.prismsPerRoom;
        if (count <= 0) return;
        // A stream of its own, so adding prisms leaves every other draw of the level the same.
        Random random(plan_.p.seed ^ 0x5EED9A1Du);
        // A number in hundredths: corners off every grid.
        auto fraction = [&random](int lo, int hi) {
            return float(random.Range(lo * 100, hi * 100)) / 100.0f;
        };
        const float pi = 3.14159265f;
        for (size_t r = 0; r < groups.size(); ++r) {
            const RoomBox& inside = level.rooms[r];
            // East of the centre, where neither the start (west of it), the
            // light (under the ceiling) nor the crates (in the corners) are.
            float cx = float(inside.CenterX()) + float(plan_.p.roomSize) / 8 + fraction(0, 8);
            float cy = float(inside.CenterY()) + fraction(-8, 8);
            // Every prism draws the same sequence of numbers, even when Prism fails, so later
            // prisms do not depend on earlier failures. The sides lean by -0.2..0.2, and the
            // bottom sinks 1 to 6 units below the floor.
            for (int k = 0; k < count; ++k) {
                std::vector<float> lean(size_t(random.Range(3, 10)));
                for (float& z : lean) z = fraction(-20, 20) / 100;
                const float radius = fraction(8, 30);
                const float turn = fraction(0, 360) * pi / 180;
                const float tilt = fraction(0, 20) * pi / 180;
                const float toward = fraction(0, 360) * pi / 180;
                const float z0 = -fraction(1, 6);
                const float z1 = fraction(24, 64);
                // Room for the widest part of a leaning side.
                const float margin = radius + 16 + 0.25f * z1;
                // The centre is kept east of the room's centre and inside the walls by margin,
                // which grows with the radius and the top height.
                const float x = std::clamp(cx, float(inside.CenterX()) + margin, float(inside.x1) - margin);
                const float y = std::clamp(cy, float(inside.y0) + margin, float(inside.y1) - margin);
                if (CBlockObj* prism = Prism(x, y, z0, z1, radius, turn, lean, tilt, toward)) {
                    groups[r]->AppendChild(prism);
                    ++level.prismCount;
                }
                // The next one overlaps this one.
                const float away = fraction(0, 360) * pi / 180;
                // The next centre is 0.7 of this prism's radius away, in a random direction, so
                // the two overlap.
                cx = x + std::cos(away) * radius * 0.7f;
                cy = y + std::sin(away) * radius * 0.7f;
            }
        }
    }

    // Held by reference: the Plan must outlive the Builder.
    const Plan& plan_;
    Random random_;
    int blocks_ = 0;
    int lights_ = 0;
};

// Skips null and empty names. The linear, case-insensitive search keeps each name once, in the
// spelling met first. The callback returns 1 for every object.
int CollectTextureNames(CLevelObj* object, void* user) {
    auto& names = *static_cast<std::vector<std::string>*>(user);
    const int count = object->GetTextureCount();
    for (int i = 0; i < count; ++i) {
        const char* name = object->GetTextureName(i);
        if (!name || !*name) continue;
        bool known = false;
        for (const std::string& n : names) known = known || strcasecmp(n.c_str(), name) == 0;
        if (!known) names.push_back(name);
    }
    return 1;
}

}  // namespace

std::vector<std::string> LevelTextureNames(CGroupObj& root) {
    std::vector<std::string> names;
    root.ForEach(CollectTextureNames, &names);
    return names;
}

GeneratedLevel GenerateLevel(const LevelParams& params) {
    // The plan is built from clamped parameters. It lives until Build returns, which the Builder's
    // reference to it needs.
    const Plan plan = PlanForTarget(Sanitized(params));
    return Builder(plan).Build();
}

}  // namespace levelgen
