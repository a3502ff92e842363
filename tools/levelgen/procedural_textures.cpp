/*
 * Draws each standard texture as one palette index per pixel and wraps it as a mip-mapped 8-bit
 * texture image. MakeProceduralTexture picks one Draw function by the recipe's pattern. Each Draw
 * function visits every pixel once and passes a ramp and shade to Canvas, which turns them into a
 * palette index through RampColor, so out-of-range shades are clamped. The noise helpers hash
 * lattice corners wrapped to the texture's size, which makes every pattern repeat at the image
 * edges. Canvas then hands its buffer to the image, and levels 1 to 3 are filtered against
 * LevelPalette.
 */
#include "tools/levelgen/procedural_textures.h"

#include "tools/levelgen/palette.h"

namespace levelgen {

namespace {

// Mixes the coordinates and seed with multiplies and xor-shifts; it is a pure function, so equal
// inputs always give the same 32 bits.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A modulo that stays in 0..period-1 for negative values too: Wrap(-1, 4) = ((-1 % 4) + 4) % 4 =
// 3.
int Wrap(int v, int period) {
    return ((v % period) + period) % period;
}

// Smooth value noise 0..255 on a lattice of cell x cell pixels that repeats
// every width x height pixels (both multiples of cell).
int ValueNoise(int x, int y, int cell, int width, int height, uint32_t seed) {
    // px and py count lattice cells per period; wrapping corner indices by them makes the last
    // cell blend back into cell 0. With width 64 and cell 16, px is 4, so corner(4, y) equals
    // corner(0, y).
    const int px = width / cell, py = height / cell;
    const int cx = x / cell, cy = y / cell;
    // Position inside the cell in 1/256 steps: x = 20 with cell 16 gives fx = 4 * 256 / 16 = 64.
    const int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    auto corner = [&](int ix, int iy) {
        return int(Hash(uint32_t(Wrap(ix, px)), uint32_t(Wrap(iy, py)), seed) & 0xFF);
    };
    const int top = corner(cx, cy) * (256 - fx) + corner(cx + 1, cy) * fx;
    const int bottom = corner(cx, cy + 1) * (256 - fx) + corner(cx + 1, cy + 1) * fx;
    // Bilinear blend: top and bottom are at most 255 * 256, so the product shifted right by 16
    // lands in 0..255.
    return (top * (256 - fy) + bottom * fy) >> 16;
}

// Three octaves of value noise, 0..255.
int Fractal(int x, int y, int width, int height, int cell, uint32_t seed) {
    // Amplitudes 4, 2, 1 on cells halving each octave (16, 8, 4 for cell 16), each octave with its
    // own seed offset. The sum is divided by 7, and the loop stops early once the cell drops below
    // 2.
    int sum = 0, weight = 0, amplitude = 4;
    for (int octave = 0; octave < 3 && cell >= 2; ++octave, cell /= 2, amplitude /= 2) {
        sum += ValueNoise(x, y, cell, width, height, seed + uint32_t(octave) * 7919u) * amplitude;
        weight += amplitude;
    }
    // weight is zero only when the starting cell is below 2.
    return weight ? sum / weight : 0;
}

// A shade from a 0..255 value spread over [low, high].
int ShadeOf(int value, int low, int high) {
    // Splits 0..255 evenly over high - low + 1 shades: with 5..11, value 0 gives 5 and value 255
    // gives 5 + 255 * 7 / 256 = 11.
    return low + value * (high - low + 1) / 256;
}

// Per-pixel grain -1, 0 or +1.
int Grain(int x, int y, uint32_t seed) {
    // The seed is xored so that the grain does not come from the same hash values as the other
    // per-pixel hashes made with the plain seed.
    return int(Hash(uint32_t(x), uint32_t(y), seed ^ 0x55u) % 3) - 1;
}

// Holds a reference to the recipe, which must outlive it. It has one zero-initialised byte per
// pixel. Set does no bounds check, and after Take the canvas is empty.
class Canvas {
public:
    explicit Canvas(const TextureRecipe& recipe)
        : r_(recipe), pixels_(size_t(recipe.width) * size_t(recipe.height)) {}
    void Set(int x, int y, int ramp, int shade) {
        pixels_[size_t(y) * size_t(r_.width) + size_t(x)] = RampColor(ramp, shade);
    }
    std::vector<uint8_t> Take() { return std::move(pixels_); }

private:
    const TextureRecipe& r_;
    std::vector<uint8_t> pixels_;
};

// Four rows of height/4 and two bricks of width/2 per row, odd rows shifted half a brick. Wrap
// continues bricks across the right edge. For 64x64, rowHeight is 16 and brickWidth 32; in row 1,
// x = 20 gives bx = 36, brick 1, not mortar.
void DrawBricks(const TextureRecipe& r, Canvas& c) {
    const int rowHeight = r.height / 4, brickWidth = r.width / 2;
    for (int y = 0; y < r.height; ++y) {
        const int row = y / rowHeight;
        const int shift = (row % 2) * brickWidth / 2;
        for (int x = 0; x < r.width; ++x) {
            const int bx = Wrap(x + shift, r.width);
            const int brick = bx / brickWidth;
            const bool mortar = y % rowHeight < 2 || bx % brickWidth < 2;
            if (mortar) {
                c.Set(x, y, r.secondRamp, 8 + Grain(x, y, r.seed));
            } else {
                // Each brick gets one tone 0..3 from its column and row. The pixel line just past
                // the mortar adds 1, so brick shades span 6 to 12.
                const int tone = int(Hash(uint32_t(brick), uint32_t(row), r.seed) % 4);
                const int edge = (y % rowHeight == 2 || bx % brickWidth == 2) ? 1 : 0;
                c.Set(x, y, r.ramp, 7 + tone + edge + Grain(x, y, r.seed));
            }
        }
    }
}

// Base cell 16 spread over shades 5..11, then grain widens it to 4..12.
void DrawStone(const TextureRecipe& r, Canvas& c) {
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            c.Set(x, y, r.ramp,
                  ShadeOf(Fractal(x, y, r.width, r.height, 16, r.seed), 5, 11) + Grain(x, y, r.seed));
}

void DrawMossStone(const TextureRecipe& r, Canvas& c) {
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int stone = Fractal(x, y, r.width, r.height, 16, r.seed);
            // The moss noise is coarser (cell 32) and differently seeded; where it passes 165,
            // moss replaces the stone underneath.
            const int moss = Fractal(x, y, r.width, r.height, 32, r.seed + 101);
            if (moss > 165)
                c.Set(x, y, r.secondRamp, ShadeOf(moss, 5, 10) + Grain(x, y, r.seed));
            else
                c.Set(x, y, r.ramp, ShadeOf(stone, 4, 10) + Grain(x, y, r.seed));
        }
}

// Four vertical planks of width/4, each starting with a dark seam column of shade 3.
void DrawPlanks(const TextureRecipe& r, Canvas& c) {
    const int plankWidth = r.width / 4;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int plank = x / plankWidth;
            if (x % plankWidth == 0) {
                c.Set(x, y, r.ramp, 3);
                continue;
            }
            // Grain runs along y: noise stretched eight times in that direction.
            const int grain =
                ValueNoise(x * 8 % r.width + plank, y, 8, r.width, r.height, r.seed + uint32_t(plank));
            // One tone 0..2 per plank, so plank shades span 6 to 11.
            const int tone = int(Hash(uint32_t(plank), 0, r.seed) % 3);
            c.Set(x, y, r.ramp, 6 + tone + grain / 64);
        }
}

// Square tiles of width/2 on both axes, with a one-pixel grout line on each tile's top and left in
// the second ramp.
void DrawTiles(const TextureRecipe& r, Canvas& c) {
    const int tile = r.width / 2;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int tx = x / tile, ty = y / tile;
            if (x % tile < 1 || y % tile < 1) {
                c.Set(x, y, r.secondRamp, 6);
                continue;
            }
            const bool light = (tx + ty) % 2 == 0;
            const int base = light ? 11 : 8;
            // Pixels whose hash is a multiple of 23 are darkened by 2 shades.
            const int speckle = Hash(uint32_t(x), uint32_t(y), r.seed) % 23 == 0 ? -2 : 0;
            c.Set(x, y, r.ramp, base + speckle + Grain(x, y, r.seed));
        }
}

// A finer cell (8) on the light shades 10..13 and no grain, for a smooth surface.
void DrawPlaster(const TextureRecipe& r, Canvas& c) {
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            c.Set(x, y, r.ramp, ShadeOf(Fractal(x, y, r.width, r.height, 8, r.seed), 10, 13));
}

// Plates of width/2. The noise adds 0 or 1 to shade 8, and seams and bevels override it.
void DrawMetal(const TextureRecipe& r, Canvas& c) {
    const int plate = r.width / 2;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int px = x % plate, py = y % plate;
            int shade = 8 + ValueNoise(x, y, 16, r.width, r.height, r.seed) / 128;
            if (px == 0 || py == 0)
                shade = 4;  // seam
            else if (px == 1 || py == 1)
                shade = 12;  // lit bevel
            else if (px == plate - 1 || py == plate - 1)
                shade = 6;  // shadowed bevel
            // rx and ry are offsets from a rivet centre 4 pixels in from the nearest plate corner:
            // for plate 32 the centres are at 4 and 27. All nine pixels with |rx|, |ry| <= 1 pass
            // the test. The upper-left ones are lit (13) and the rest shadowed (5), and this check
            // runs after the seam and bevel rules.
            const int rx = px < plate / 2 ? px - 4 : px - (plate - 5);
            const int ry = py < plate / 2 ? py - 4 : py - (plate - 5);
            if (rx * rx + ry * ry <= 2) shade = rx + ry < 0 ? 13 : 5;  // rivet
            c.Set(x, y, r.ramp, shade);
        }
}

// Squares of width/8 alternate between the main ramp at shade 11 and the second ramp at shade 3.
void DrawChecker(const TextureRecipe& r, Canvas& c) {
    const int square = r.width / 8;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const bool first = (x / square + y / square) % 2 == 0;
            c.Set(x, y, first ? r.ramp : r.secondRamp, first ? 11 : 3);
        }
}

// Vertical stripes of width/8; bands 0 and 4 (x 0..7 and 32..39 at width 64) are metal with a dark
// first column, and the others are wood noise squeezed four times across.
void DrawDoorFrame(const TextureRecipe& r, Canvas& c) {
    const int stripe = r.width / 8;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int band = x / stripe;
            const bool metal = band % 4 == 0;
            if (metal)
                c.Set(x, y, r.secondRamp, (x % stripe == 0 ? 5 : 9) + Grain(x, y, r.seed));
            else
                c.Set(x, y, r.ramp, 5 + ValueNoise(x * 4 % r.width, y, 8, r.width, r.height, r.seed) / 64);
        }
}

}  // namespace

// A pattern outside the switch leaves every pixel at index 0. The mip levels are filtered with the
// editor's rule against LevelPalette.
TextureImage MakeProceduralTexture(const TextureRecipe& recipe) {
    Canvas canvas(recipe);
    switch (recipe.pattern) {
        case TexturePattern::kBricks:
            DrawBricks(recipe, canvas);
            break;
        case TexturePattern::kStone:
            DrawStone(recipe, canvas);
            break;
        case TexturePattern::kPlanks:
            DrawPlanks(recipe, canvas);
            break;
        case TexturePattern::kTiles:
            DrawTiles(recipe, canvas);
            break;
        case TexturePattern::kPlaster:
            DrawPlaster(recipe, canvas);
            break;
        case TexturePattern::kMetal:
            DrawMetal(recipe, canvas);
            break;
        case TexturePattern::kChecker:
            DrawChecker(recipe, canvas);
            break;
        case TexturePattern::kDoorFrame:
            DrawDoorFrame(recipe, canvas);
            break;
        case TexturePattern::kMossStone:
            DrawMossStone(recipe, canvas);
            break;
    }
    TextureImage image = MakeTextureImage(recipe.name, recipe.width, recipe.height, 8, canvas.Take());
    BuildMipLevels(image, LevelPalette().data());
    return image;
}

// Fields in declaration order: name, pattern, width, height, ramp, secondRamp, seed. Each recipe
// has its own seed, and editing any value changes the generated bytes.
std::vector<TextureRecipe> StandardTextureRecipes() {
    using P = TexturePattern;
    return {
        {kTexBrick, P::kBricks, 64, 64, kRampBrick, kRampGrey, 11},
        {kTexStone, P::kStone, 128, 128, kRampGrey, kRampGrey, 12},
        {kTexPlanks, P::kPlanks, 64, 64, kRampWood, kRampWood, 13},
        {kTexTiles, P::kTiles, 64, 64, kRampSand, kRampGrey, 14},
        {kTexPlaster, P::kPlaster, 64, 64, kRampSand, kRampSand, 15},
        {kTexMetal, P::kMetal, 64, 64, kRampSlate, kRampSlate, 16},
        {kTexDoorFrame, P::kDoorFrame, 64, 64, kRampWood, kRampRust, 17},
        {kTexMoss, P::kMossStone, 64, 64, kRampGrey, kRampMoss, 18},
        {kTexDefault, P::kChecker, 64, 64, kRampPurple, kRampGrey, 19},
    };
}

// One texture per recipe, in the recipes' order.
std::vector<TextureImage> StandardTextures() {
    std::vector<TextureImage> textures;
    for (const TextureRecipe& recipe : StandardTextureRecipes())
        textures.push_back(MakeProceduralTexture(recipe));
    return textures;
}

}  // namespace levelgen
